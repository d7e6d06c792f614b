#!/usr/bin/env bash
# The intro shows its start button only after a few seconds; a real click on it fades the intro
# out and brings up the game panel.
source "$(dirname "$0")/lib.sh"
velmora=$1

# Where the start button and the title sit in the 450x800 window.
button_region=120x120+165+521
title_region=360x100+45+140

# Prints how much greener than blue a region is, 0 to 255.
green_excess() {
    /usr/bin/convert "$1" -crop "$2" +repage -format '%[fx:int((mean.g-mean.b)*255)]' info:
}
# Prints how much redder than green a region is: the title's orange letters make it positive.
red_excess() {
    /usr/bin/convert "$1" -crop "$2" +repage -format '%[fx:int((mean.r-mean.g)*255)]' info:
}

# Waits for a file the game writes; false after about fifteen seconds.
wait_for_file() {
    for _ in $(seq 150); do
        [ -s "$1" ] && return 0
        sleep 0.1
    done
    return 1
}

"$velmora" --storage "$work/storage" --window 450x800 --screenshot "2:$work/early.png" \
    --screenshot "6:$work/shown.png" --screenshot "10:$work/game.png" --quit-after 10.5 &
game=$!
wait_for_window || { kill "$game"; fail "the window did not appear"; }
window=$(xdotool search --onlyvisible --name '^Velmora$' | head -n 1)
wait_for_file "$work/shown.png" || { kill "$game"; fail "no screenshot at 6 s"; }
xdotool mousemove --window "$window" "$start_button_x" "$start_button_y" click 1
wait "$game" || fail "the game exited with code $?"

for shot in early shown game; do
    [ -f "$work/$shot.png" ] || fail "no $shot screenshot"
done
early=$(green_excess "$work/early.png" "$button_region")
shown=$(green_excess "$work/shown.png" "$button_region")
[ "$early" -lt 30 ] || fail "the start button shows at 2 s (green excess $early)"
[ "$shown" -gt 45 ] || fail "no start button at 6 s (green excess $shown)"

intro_title=$(red_excess "$work/shown.png" "$title_region")
game_title=$(red_excess "$work/game.png" "$title_region")
[ "$intro_title" -gt 0 ] || fail "no title on the intro ($intro_title)"
[ "$game_title" -lt 0 ] || fail "the intro is still shown after the click ($game_title)"
echo "ok: button absent at 2 s ($early), shown at 6 s ($shown); game panel after the click"
