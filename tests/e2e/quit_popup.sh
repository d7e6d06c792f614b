#!/usr/bin/env bash
# A real click on the intro's start button brings up the game; Escape during play asks whether to
# quit, and the quit popup's card shows over the board.
source "$(dirname "$0")/lib.sh"
velmora=$1

# A plain part of the quit popup's card.
card_region=30x30+70+420

"$velmora" --storage "$work/storage" --window 450x800 --quit-after 40 &
game=$!
trap 'kill "$game" 2>/dev/null || true; rm -rf "$work"' EXIT
wait_for_window || fail "the window did not appear"
window=$(xdotool search --onlyvisible --name '^Velmora$' | head -n 1)
# The start button shows 4.5 s after the intro begins and fades in for half a second.
sleep 6
xdotool mousemove --window "$window" "$start_button_x" "$start_button_y" click 1
# The intro fades out, the board is built, and play begins a second and a half later.
sleep 4
/usr/bin/import -window "$window" "$work/play.png"
before=$(warmth "$work/play.png" "$card_region")
[ "$before" -lt 15 ] || fail "a popup is already open before Escape (warmth $before)"

xdotool windowfocus "$window" 2>/dev/null || true
xdotool key Escape
sleep 1
/usr/bin/import -window "$window" "$work/quit.png"
after=$(warmth "$work/quit.png" "$card_region")
[ "$after" -gt 15 ] || fail "no quit popup after Escape (warmth $after, before $before)"
kill -0 "$game" 2>/dev/null || fail "the game ended after Escape"
echo "ok: the start button led to play and Escape opened the quit popup ($before -> $after)"
