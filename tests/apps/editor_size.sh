#!/bin/sh
# tessarion-editor --size WxH: a window of that size in the screenshot; a value
# that is no size, or one outside 800x598 to 7680x4320, is refused with the
# option named and status 2, as other bad arguments are.
# Arguments: the editor's path and the demo game's folder.
editor=$1
game=$2
failed=0
fail() { echo "FAIL: $*"; failed=1; }
out=$(mktemp -d)
XDG_RUNTIME_DIR=$(mktemp -d)
export XDG_RUNTIME_DIR
trap 'rm -rf "$out" "$XDG_RUNTIME_DIR"' EXIT
for size in 799x598 800x597 7681x1080 1920x4321 1920 1920x 1920x1080x2 x1080 +1920x1080 " 1920x1080" 19.5x1080 abc; do
    "$editor" --game "$game" --size "$size" --screenshot "$out/bad.png" >"$out/stdout" 2>"$out/stderr"; status=$?
    [ $status -eq 2 ] || fail "--size '$size': status $status"
    grep -q -- "--size" "$out/stderr" || fail "--size '$size': the option is not named"
    [ -e "$out/bad.png" ] && fail "--size '$size': a screenshot was written"
done
# The PNG's width and height are the eight bytes after "IHDR".
"$editor" --game "$game" --size 1000x700 --screenshot "$out/good.png" 2>"$out/stderr"; status=$?
[ $status -eq 0 ] || fail "--size 1000x700: status $status"
dimensions=$(od -An -tx1 -j16 -N8 "$out/good.png" | tr -d ' \n')
[ "$dimensions" = "000003e8000002bc" ] || fail "--size 1000x700: the picture's size is $dimensions"
exit $failed
