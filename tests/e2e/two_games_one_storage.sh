#!/usr/bin/env bash
# Two games on one storage folder, as two windows of one player: the second, in real time, has
# read the empty save when the first, headless and fast, clears seven stages; the second then
# clears two and saves last. The save file must keep every stage either game cleared, each with
# the better of the two times (as their traces tell), and the further current stage.
# The real-time game runs on SDL's dummy video driver, so this one needs no display either.
set -euo pipefail
velmora=$1

work=$(mktemp -d "${TMPDIR:-/tmp}/velmora-e2e-XXXXXX")
second=
trap '[ -n "$second" ] && kill "$second" 2>/dev/null; rm -rf "$work"' EXIT

fail() {
    echo "FAIL: $*" >&2
    exit 1
}

SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy SDL_RENDER_DRIVER=software \
    "$velmora" --window 432x768 --autoplay --seed 8 --quit-after 30 --storage "$work/storage" \
    --trace "$work/second.jsonl" >/dev/null 2>"$work/second.err" &
second=$!
# Its first clear comes more than ten seconds after its start; the save is read in the first.
sleep 3
"$velmora" --headless --autoplay --seed 5 --quit-after 130 --storage "$work/storage" \
    --trace "$work/first.jsonl" >/dev/null 2>"$work/first.err" ||
    fail "first game: $(cat "$work/first.err")"
wait "$second" || fail "second game: $(cat "$work/second.err")"
second=

python3 - "$work/first.jsonl" "$work/second.jsonl" "$work/storage/user.dat" <<'PY' || exit 1
import json, sys

def clears(trace):
    events = (json.loads(line) for line in open(trace) if line.strip())
    return [e for e in events if e["event"] == "clear"]

first, second = clears(sys.argv[1]), clears(sys.argv[2])
saved = json.load(open(sys.argv[3]))
if len(first) <= len(second) or not second:
    sys.exit(f"FAIL: the first game should clear more stages than the second: {first} {second}")
want = {}
for e in first + second:
    key = (e["world"], e["stage"])
    want[key] = min(want.get(key, e["time"]), e["time"])
got = {(r["world"], r["stage"]): r["clearedTime"] for r in saved["ClearHistory"]}
if got != want:
    sys.exit(f"FAIL: the save holds {sorted(got.items())}, not {sorted(want.items())}")
further = max((w, s + 1) if s < 15 else (w + 1, 1) for w, s in want)
if (saved["activeWorld"], saved["stage"]) != further:
    sys.exit(f"FAIL: the save's current stage is {saved['activeWorld']}-{saved['stage']}")
print(f"ok: both games' progress kept: {sorted(got.items())}")
PY
