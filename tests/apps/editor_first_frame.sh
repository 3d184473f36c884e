#!/bin/sh
# tessarion-editor --quit-after-first-frame: runs as a screenshot run does (no
# box waits for anyone, the settings are left alone) and ends with status 0
# once the first frame is drawn, writing no file; with --screenshot it is
# refused with status 2, as other bad arguments are.
# Arguments: the editor's path and the demo game's folder.
editor=$1
game=$2
failed=0
fail() { echo "FAIL: $*"; failed=1; }
out=$(mktemp -d)
XDG_RUNTIME_DIR=$(mktemp -d)
XDG_CONFIG_HOME=$out/config
export XDG_RUNTIME_DIR XDG_CONFIG_HOME
trap 'rm -rf "$out" "$XDG_RUNTIME_DIR"' EXIT
mkdir "$out/work"
(cd "$out/work" && "$editor" --game "$game" --quit-after-first-frame "$game/Scenarios/Demo World.kst" \
    >"$out/stdout" 2>"$out/stderr"); status=$?
[ $status -eq 0 ] || fail "status $status"
[ -s "$out/stdout" ] && fail "wrote to standard output"
[ -n "$(ls -A "$out/work")" ] && fail "wrote a file: $(ls -A "$out/work")"
[ -e "$XDG_CONFIG_HOME" ] && fail "wrote settings"
# A scenario that is no scenario: the message goes to standard error.
printf 'MZ\001\002' >"$out/program.kst"
"$editor" --game "$game" --quit-after-first-frame "$out/program.kst" >"$out/stdout" 2>"$out/stderr"; status=$?
[ $status -eq 0 ] || fail "not a scenario: status $status"
grep -q "Not a scenario file" "$out/stderr" || fail "not a scenario: no message on standard error"
"$editor" --game "$game" --quit-after-first-frame --screenshot "$out/shot.png" >"$out/stdout" 2>"$out/stderr"; status=$?
[ $status -eq 2 ] || fail "with --screenshot: status $status"
grep -q -- "--quit-after-first-frame" "$out/stderr" || fail "with --screenshot: the option is not named"
[ -e "$out/shot.png" ] && fail "with --screenshot: a screenshot was written"
exit $failed
