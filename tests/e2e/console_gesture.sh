#!/usr/bin/env bash
# Three fingers held for more than ten seconds open the debug console: its tab strip slides in
# at the top of the window. The script holds three fingers through the window's touch path.
source "$(dirname "$0")/lib.sh"
velmora=$1

cat >"$work/hold.script" <<'SCRIPT'
5.5  tap 360 930
8.0  press 200 640 0
8.0  press 360 640 1
8.0  press 520 640 2
SCRIPT

"$velmora" --storage "$work/storage" --window 450x800 --script "$work/hold.script" \
    --screenshot "17.5:$work/closed.png" --screenshot "20.5:$work/open.png" --quit-after 21 \
    2>"$work/err" || fail "the run failed: $(cat "$work/err")"
# The strip is a dark panel across the top of the window.
brightness() {
    /usr/bin/convert "$1" -crop 300x20+75+2 +repage -format '%[fx:int(mean*255)]' info:
}
closed=$(brightness "$work/closed.png")
open=$(brightness "$work/open.png")
[ "$open" -lt $((closed - 40)) ] || fail "no console strip at the top (brightness $closed -> $open)"
echo "ok: the held gesture opened the console ($closed -> $open)"
