#!/bin/sh
# The three programs answer --help, --version and an unknown option in one way:
# usage on standard output and 0; "NAME VERSION" and 0; the option named, the
# usage on standard error and 2.
# Arguments: the version, then the programs' paths.
version=$1
shift
failed=0
fail() { echo "FAIL: $*"; failed=1; }
out=$(mktemp) err=$(mktemp)
# Qt warns on standard error when the runtime folder is not set.
XDG_RUNTIME_DIR=$(mktemp -d)
export XDG_RUNTIME_DIR
trap 'rm -rf "$out" "$err" "$XDG_RUNTIME_DIR"' EXIT
for program in "$@"; do
    name=$(basename "$program")
    # Help and version need no display, not even the offscreen one.
    env -u QT_QPA_PLATFORM -u DISPLAY -u WAYLAND_DISPLAY "$program" --help >"$out" 2>"$err"; status=$?
    [ $status -eq 0 ] || fail "$name --help: status $status"
    grep -qi "^usage: .*$name" "$out" || fail "$name --help: no usage on standard output"
    [ -s "$err" ] && fail "$name --help: wrote to standard error"
    env -u QT_QPA_PLATFORM -u DISPLAY -u WAYLAND_DISPLAY "$program" --version >"$out" 2>"$err"; status=$?
    [ $status -eq 0 ] || fail "$name --version: status $status"
    [ "$(cat "$out")" = "$name $version" ] || fail "$name --version: '$(cat "$out")'"
    "$program" --frobnicate >"$out" 2>"$err"; status=$?
    [ $status -eq 2 ] || fail "$name --frobnicate: status $status"
    grep -q -- "frobnicate" "$err" || fail "$name --frobnicate: the option is not named"
    grep -qi "usage: .*$name" "$err" || fail "$name --frobnicate: no usage on standard error"
    [ -s "$out" ] && fail "$name --frobnicate: wrote to standard output"
done
exit $failed
