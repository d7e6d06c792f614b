#!/usr/bin/env bash
# Several minutes of play per seed, headless: --autoplay clears stages while a script presses
# shuffle and hint at random moments (during the start wait, while a shuffle runs, while a pair
# goes, on the clear popup). The trace must stay true to the rules, every match must take two
# cells of one picture, play must never stand still and stages must keep being cleared.
# Headless needs no display, so this one does without lib.sh's Xvfb.
set -euo pipefail
velmora=$1
check=$2
seconds=${SOAK_SECONDS:-240}

work=$(mktemp -d "${TMPDIR:-/tmp}/velmora-e2e-XXXXXX")
trap 'rm -rf "$work"' EXIT

fail() {
    echo "FAIL: $*" >&2
    exit 1
}

# Design points of the bottom bar's buttons; finger 1, so that the autoplay's finger 0 goes on.
shuffle="469 1155"
hint="248 1155"

# Presses from the first stage on (the autoplay starts it after the intro), 0.1 to 3 s apart.
presses() {
    awk -v seed="$1" -v end="$seconds" -v shuffle="$shuffle" -v hint="$hint" 'BEGIN {
        srand(seed)
        for (t = 6; t < end - 1; t += 0.1 + rand() * 2.9) {
            printf "%.2f tap %s 1\n", t, (rand() < 0.6 ? shuffle : hint)
        }
    }'
}

for seed in 3 5 11 29; do
    presses "$seed" >"$work/presses-$seed.txt"
    "$velmora" --headless --seed "$seed" --autoplay --script "$work/presses-$seed.txt" \
        --quit-after "$seconds" --storage "$work/storage-$seed" --trace "$work/$seed.jsonl" \
        >/dev/null 2>"$work/$seed.err" || fail "seed $seed: $(cat "$work/$seed.err")"
    summary=$("$check" "$work/$seed.jsonl" "$seconds" 4) || fail "seed $seed: $summary"
    echo "seed $seed: $summary, $(wc -l <"$work/presses-$seed.txt") presses"
done
