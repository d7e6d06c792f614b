#!/usr/bin/env bash
# A headless run with the same seed and autoplay writes the same trace twice, byte for byte,
# frame numbers included; a trace file that cannot be written stops the start with one line.
# Headless needs no display, so this one does without lib.sh's Xvfb.
set -euo pipefail
velmora=$1

work=$(mktemp -d "${TMPDIR:-/tmp}/velmora-e2e-XXXXXX")
trap 'rm -rf "$work"' EXIT

fail() {
    echo "FAIL: $*" >&2
    exit 1
}

# Each run starts from a fresh player record, as the first run of a new player would.
play() {
    "$velmora" --headless --seed 7 --autoplay --quit-after 60 --storage "$work/storage-$1" \
        --trace "$work/$1.jsonl" >/dev/null 2>"$work/$1.err" || fail "run $1: $(cat "$work/$1.err")"
}

play t1
play t2
cmp "$work/t1.jsonl" "$work/t2.jsonl" || fail "the two traces differ"
for event in deal count touch match clear; do
    grep -q "\"event\":\"$event\"" "$work/t1.jsonl" || fail "no $event in the trace"
done

# Without --storage a headless run keeps to a fresh folder of its own, removed at the end: the
# progress in the per-user folder is neither read nor written, so the same seed replays the same
# stages however often it runs.
mkdir -p "$work/home" "$work/tmp"
play_without_storage() {
    XDG_DATA_HOME="$work/home" HOME="$work/home" TMPDIR="$work/tmp" \
        "$velmora" --headless --seed 7 --autoplay --quit-after 60 --trace "$work/$1.jsonl" \
        >/dev/null 2>"$work/$1.err" || fail "run $1: $(cat "$work/$1.err")"
}
play_without_storage d1
play_without_storage d2
cmp "$work/t1.jsonl" "$work/d1.jsonl" || fail "a run without --storage did not start afresh"
cmp "$work/d1.jsonl" "$work/d2.jsonl" || fail "a second run without --storage played on"
[ -z "$(find "$work/home" -name user.dat)" ] || fail "a headless run wrote the per-user save file"
[ -z "$(ls -A "$work/tmp")" ] || fail "a headless run left its folder behind: $(ls "$work/tmp")"

code=0
"$velmora" --headless --quit-after 1 --storage "$work/storage-bad" \
    --trace "$work/no-such-folder/t.jsonl" >"$work/out" 2>"$work/err" || code=$?
[ "$code" -eq 2 ] || fail "an unwritable trace exited with $code, not 2"
[ "$(wc -l <"$work/err")" -eq 1 ] || fail "an unwritable trace said: $(cat "$work/err")"
grep -qF "no-such-folder/t.jsonl" "$work/err" || fail "the message does not name the file"
echo "ok: $(wc -l <"$work/t1.jsonl") trace lines, the same twice"
