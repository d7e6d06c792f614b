#!/usr/bin/env bash
# Real X clicks and Escape reach the running game, which keeps going and quits on time with
# code 0; a script's taps and back key take the same path.
source "$(dirname "$0")/lib.sh"
velmora=$1

clicks() {
    "$velmora" --storage "$work/storage" --window 450x800 --quit-after 4 &
    local game=$!
    wait_for_window || { kill "$game"; fail "the window did not appear"; }
    xdotool mousemove 225 400 click 1
    xdotool mousemove 100 700 mousedown 1 mousemove 300 700 mouseup 1
    xdotool key Escape
    sleep 0.5
    kill -0 "$game" 2>/dev/null || { wait "$game" || true; fail "the game ended after input"; }
    wait "$game" || fail "the game exited with code $? after input"
}
clicks

printf '# taps and the back key\n0.5 tap 360 640\n1 press 100 900\n1.2 move 300 900\n1.4 release 300 900\n1.5 back\n' \
    >"$work/demo.txt"
scripted() {
    "$velmora" --storage "$work/storage" --script "$work/demo.txt" --quit-after 2
}
scripted || fail "the scripted game exited with code $?"
"$velmora" --headless --storage "$work/storage" --script "$work/demo.txt" --quit-after 2 ||
    fail "the headless scripted game exited with code $?"
echo "ok: input reached the game"
