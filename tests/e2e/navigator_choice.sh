#!/usr/bin/env bash
# The stages button opens the navigator on the stage page of the world in play; its back button
# zooms out to the world list, world 1 zooms in again, and stage 2 chosen there is the stage the
# game then deals. Driven through --script, which takes the real input path of the window.
source "$(dirname "$0")/lib.sh"
velmora=$1

# Stages 1 and 2 are cleared, so the game starts on stage 3 and stage 2 is open.
mkdir -p "$work/storage"
echo '{"lastAdStage":0,"ClearHistory":[{"world":1,"stage":1,"clearedTime":20.0},{"world":1,"stage":2,"clearedTime":75.0}],"activeWorld":1,"stage":3,"MuteBGM":false,"MuteSFX":false}' \
    >"$work/storage/user.dat"
# Design coordinates (720 x 1280): the intro's start button, the stages button, the page header's
# back button, world 1 on the world page and stage 2 on the stage page (both lists start under
# the world page's daily card).
cat >"$work/choose.script" <<'SCRIPT'
5.5  tap 360 930
9.0  tap 580 1157
11.0 tap 124 190
12.5 tap 170 489
14.0 tap 360 462
SCRIPT

"$velmora" --storage "$work/storage" --window 450x800 --script "$work/choose.script" \
    --trace "$work/trace.jsonl" --screenshot "10.5:$work/stages.png" \
    --screenshot "12.2:$work/worlds.png" --quit-after 19 2>"$work/err" ||
    fail "the run failed: $(cat "$work/err")"

deals=$(grep -o '"event":"deal","world":[0-9]*,"stage":[0-9]*' "$work/trace.jsonl" |
    sed 's/.*"world":\([0-9]*\),"stage":\([0-9]*\)/\1-\2/' | tr '\n' ' ')
[ "$deals" = "1-3 1-2 " ] || fail "expected stage 3 and then the chosen stage 2, dealt: $deals"

# Both pages show the navigator's cream card, and they are not the same picture.
for page in stages worlds; do
    w=$(warmth "$work/$page.png" 30x30+62+700)
    [ "$w" -gt 15 ] || fail "no navigator card on the $page page (warmth $w)"
done
difference=$(/usr/bin/compare -metric AE "$work/stages.png" "$work/worlds.png" null: 2>&1 || true)
[ "${difference%% *}" -gt 1000 ] || fail "the world page looks like the stage page ($difference)"
echo "ok: navigator pages shown and stage 2 chosen and dealt ($deals)"
