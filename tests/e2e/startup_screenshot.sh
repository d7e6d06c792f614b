#!/usr/bin/env bash
# The game opens its window, saves the frame it was asked for and quits on time with code 0; a
# screenshot it cannot write, or one whose time the run never reaches, makes the run fail.
source "$(dirname "$0")/lib.sh"
velmora=$1

run() {
    "$velmora" --storage "$work/storage" --window 450x800 --screenshot "1:$work/shot.png" \
        --quit-after 2
}
run || fail "the game exited with code $?"

[ -f "$work/shot.png" ] || fail "no screenshot was written"
size=$(/usr/bin/identify -format '%wx%h' "$work/shot.png")
[ "$size" = 450x800 ] || fail "the screenshot is $size, not the window's 450x800"
# A frame that was never drawn or read back comes out black.
mean=$(/usr/bin/convert "$work/shot.png" -format '%[fx:int(mean*255)]' info:)
[ "$mean" -gt 0 ] || fail "the screenshot is black"
# The intro draws pictures over its background, so a frame of one colour means nothing was drawn.
colours=$(/usr/bin/convert "$work/shot.png" -format %k info:)
[ "$colours" -gt 1 ] || fail "the screenshot is one flat colour"
[ -d "$work/storage" ] || fail "the storage folder was not used"

failed_run() {
    code=0
    "$velmora" --storage "$work/storage" --window 450x800 --screenshot "$1" --quit-after 1 \
        >/dev/null 2>"$work/err" || code=$?
    [ "$code" -eq 1 ] || fail "--screenshot $1 exited with $code, not 1"
    grep -qF "$2" "$work/err" || fail "--screenshot $1 said: $(cat "$work/err")"
}
failed_run "0.5:$work/no-such-folder/shot.png" "cannot write screenshot"
failed_run "5:$work/late.png" "was not taken"
# A picture that does not reach its file in full: a device that takes nothing, a full disk (a file
# size limit here).
failed_run "0.5:/dev/full" "cannot write screenshot /dev/full"
code=0
bash -c 'trap "" XFSZ; ulimit -f 8; exec "$@"' - "$velmora" --storage "$work/storage" \
    --window 450x800 --screenshot "0.5:$work/full.png" --quit-after 1 >/dev/null 2>"$work/err" ||
    code=$?
[ "$code" -eq 1 ] || fail "a screenshot on a full disk exited with $code, not 1"
[ ! -e "$work/late.png" ] || fail "a screenshot after the end was written"
echo "ok: 450x800 screenshot, mean level $mean, $colours colours"
