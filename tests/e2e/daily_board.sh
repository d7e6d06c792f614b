#!/usr/bin/env bash
# The daily board of a fixed date deals the same board on the desktop as in a headless run, each
# with a seed of its own: the date alone decides it. Another date deals another board. Autoplay
# takes the runs past the intro.
source "$(dirname "$0")/lib.sh"
velmora=$1

# The first deal of a trace, without its frame number.
first_deal() {
    grep -m1 '"event":"deal"' "$1" | sed 's/"frame":[0-9]*,//' || true
}

"$velmora" --daily --today 2027-01-02 --seed 1 --autoplay --window 450x800 \
    --storage "$work/desktop" --trace "$work/desktop.jsonl" --quit-after 10 2>"$work/err" ||
    fail "the desktop run failed: $(cat "$work/err")"
for run in a:2027-01-02:2 b:2027-01-03:2; do
    IFS=: read -r name day seed <<<"$run"
    "$velmora" --headless --autoplay --daily --today "$day" --seed "$seed" \
        --storage "$work/$name" --trace "$work/$name.jsonl" --quit-after 10 2>"$work/err" ||
        fail "the headless run $name failed: $(cat "$work/err")"
done

desktop=$(first_deal "$work/desktop.jsonl")
[ -n "$desktop" ] || fail "the desktop run dealt nothing"
grep -q '"world":0' <<<"$desktop" || fail "the desktop run did not deal the daily board: $desktop"
[ "$desktop" = "$(first_deal "$work/a.jsonl")" ] || fail "the desktop and headless deals differ"
[ "$desktop" != "$(first_deal "$work/b.jsonl")" ] || fail "the next day deals the same board"
echo "ok: the daily board of 2027-01-02 is the same deal on the desktop and headless"
