#!/usr/bin/env bash
# The game plays itself: --autoplay presses the intro's start button, clears world 1 stages 1 to 3
# through the touch input, and the save file then holds the three records in the stored format.
# Screenshots of the board in play and of the stage clear popup must show them.
source "$(dirname "$0")/lib.sh"
velmora=$1
save="$work/storage/user.dat"

brightness() {
    /usr/bin/convert "$1" -crop "$2" +repage -format '%[fx:int(mean*255)]' info:
}
colours() {
    /usr/bin/convert "$1" -crop "$2" +repage -format %k info:
}
records() {
    grep -o '"world"' "$save" 2>/dev/null | wc -l
}
# Waits until the save file holds this many records; false after the given seconds.
wait_for_records() {
    for _ in $(seq $(($2 * 5))); do
        [ "$(records)" -ge "$1" ] && return 0
        sleep 0.2
    done
    return 1
}

"$velmora" --storage "$work/storage" --window 450x800 --autoplay --seed 5 \
    --screenshot "10:$work/board.png" --quit-after 100 &
game=$!
trap 'kill "$game" 2>/dev/null || true; rm -rf "$work"' EXIT
wait_for_window || fail "the window did not appear"
window=$(xdotool search --onlyvisible --name '^Velmora$' | head -n 1)

wait_for_records 1 40 || fail "stage 1 was not cleared within 40 s"
# The popup opens a second after the clear and waits for the player's choice.
sleep 1.8
/usr/bin/import -window "$window" "$work/popup.png"
wait_for_records 3 70 || fail "only $(records) stages were cleared"
kill "$game"
wait "$game" 2>/dev/null || true

line=$(cat "$save")
stage='\{"world":1,"stage":%d,"clearedTime":[0-9]+\.0\}'
pattern=$(printf '^\\{"lastAdStage":0,"ClearHistory":\\[%s,%s,%s\\],"activeWorld":1,"stage":4,"MuteBGM":false,"MuteSFX":false\\}$' \
    "$(printf "$stage" 1)" "$(printf "$stage" 2)" "$(printf "$stage" 3)")
echo "$line" | grep -Eq "$pattern" || fail "the save file is not as expected: $line"

[ -f "$work/board.png" ] || fail "no screenshot of the board"
# The board between the top and bottom bars: tiles with pictures on them.
board_colours=$(colours "$work/board.png" 300x220+75+300)
[ "$board_colours" -gt 200 ] || fail "no tiles on the board ($board_colours colours)"
# The top bar's dark plates over the light background.
plate=$(brightness "$work/board.png" 60x30+170+40)
sky=$(brightness "$work/board.png" 60x30+195+200)
[ "$plate" -lt "$sky" ] || fail "no time plate at the top ($plate against $sky)"

# The cream card of the stage clear popup in the middle of the window.
card=$(warmth "$work/popup.png" 40x30+205+440)
[ "$card" -gt 15 ] || fail "no stage clear popup (warmth $card)"
echo "ok: three stages cleared by autoplay, save file '$line', board and popup shown"
