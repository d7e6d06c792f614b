#!/usr/bin/env bash
# Music switched off in the options stays off: user.dat says so, and after a new start the
# options show the music switch off while the effects switch is still on.
source "$(dirname "$0")/lib.sh"
velmora=$1

# Design coordinates: start, the stages button, the navigator's options button, the music switch.
cat >"$work/off.script" <<'SCRIPT'
5.5  tap 360 930
9.0  tap 580 1157
11.0 tap 360 1130
12.5 tap 530 460
SCRIPT
head -n 3 "$work/off.script" >"$work/look.script"

"$velmora" --storage "$work/storage" --window 450x800 --script "$work/off.script" \
    --quit-after 14 2>"$work/err" || fail "the first run failed: $(cat "$work/err")"
grep -q '"MuteBGM":true' "$work/storage/user.dat" ||
    fail "user.dat does not say the music is off: $(cat "$work/storage/user.dat")"

"$velmora" --storage "$work/storage" --window 450x800 --script "$work/look.script" \
    --screenshot "12.5:$work/options.png" --quit-after 13 2>"$work/err" ||
    fail "the second run failed: $(cat "$work/err")"
# Green for a switch that is on, grey for one that is off (window pixels, 450 x 800).
greenness() {
    /usr/bin/convert "$work/options.png" -crop "$1" +repage -format '%[fx:int((mean.g-mean.r)*255)]' info:
}
effects=$(greenness 30x16+300+211)
music=$(greenness 30x16+300+280)
[ "$effects" -gt 30 ] || fail "the effects switch does not show on (greenness $effects)"
[ "$music" -lt 10 ] || fail "the music switch does not show off (greenness $music)"
echo "ok: music off kept across starts (effects $effects, music $music)"
