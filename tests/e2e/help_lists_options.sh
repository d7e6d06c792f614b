#!/usr/bin/env bash
# --help exits 0 and lists every option on its own line.
source "$(dirname "$0")/lib.sh"
velmora=$1

"$velmora" --help >"$work/help" 2>"$work/err" || fail "--help exited with $?"
[ ! -s "$work/err" ] || fail "--help wrote to stderr: $(cat "$work/err")"
for option in --data --storage --window --fullscreen --headless --seed --today --daily --lang \
    --script --autoplay --trace --screenshot --quit-after --list-stages --check-stages --runs --help; do
    [ "$(grep -c -- "^  $option " "$work/help")" -eq 1 ] || fail "--help does not list $option"
done
echo "ok: every option listed"
