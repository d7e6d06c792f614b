#!/usr/bin/env bash
# Damaged and hostile files given to the real binary: no crash, no run that passes for a success
# when it was not one, and no progress lost. Headless only, so no display is needed.
set -euo pipefail
velmora=$1
data=$(dirname "$velmora")/data

work=$(mktemp -d "${TMPDIR:-/tmp}/velmora-e2e-XXXXXX")
trap 'rm -rf "$work"' EXIT

fail() {
    echo "FAIL: $*" >&2
    exit 1
}

# Prints the exit code of the command instead of stopping on it.
code_of() {
    local code=0
    "$@" >"$work/out" 2>"$work/err" </dev/null || code=$?
    echo "$code"
}

# A data folder like the shipped one with map files of our own: $1 names it, then file texts.
data_folder() {
    local folder=$work/$1
    shift
    mkdir -p "$folder"
    for entry in "$data"/*; do
        case $(basename "$entry") in
            map.csv.*) ;;
            *) ln -s "$entry" "$folder/" ;;
        esac
    done
    local number=0
    for text in "$@"; do
        printf '%s' "$text" >"$folder/map.csv.$number.txt"
        number=$((number + 1))
    done
    echo "$folder"
}

nested() {
    python3 -c "import sys; n = int(sys.argv[1]); print('[' * n + ']' * n, end='')" "$1"
}

pair='{"X":2,"Y":1,"Difficulty":1,"Map":[[0,0,0],[0,3,3]]}'

# A save file nested 100,000 deep: the game starts afresh and keeps the file aside.
mkdir -p "$work/deep-save"
printf '{"ClearHistory":%s}' "$(nested 100000)" >"$work/deep-save/user.dat"
code=$(code_of "$velmora" --headless --quit-after 2 --storage "$work/deep-save")
[ "$code" -eq 0 ] || fail "a deeply nested save file: exit $code: $(cat "$work/err")"
[ -f "$work/deep-save/user.dat.damaged" ] || fail "the deeply nested save file was not kept"

# A map cell nested 100,000 deep: both tools report the broken file and fail, the game starts.
deep_map=$(data_folder deep-map "[{\"X\":1,\"Y\":1,\"Map\":[[0],[0,$(nested 100000)]]}]")
for tool in --list-stages --check-stages; do
    code=$(code_of "$velmora" "$tool" --data "$deep_map")
    [ "$code" -eq 1 ] || fail "$tool on a deeply nested map exited $code, not 1"
    grep -q "map.csv.0.txt cannot be used" "$work/err" || fail "$tool said: $(cat "$work/err")"
done
code=$(code_of "$velmora" --headless --quit-after 2 --data "$deep_map")
[ "$code" -eq 0 ] || fail "the game on a deeply nested map exited $code"

# A broken file after a good one: the listing shows the good one and fails.
broken=$(data_folder broken "[$pair]" '[{"X":')
code=$(code_of "$velmora" --list-stages --data "$broken")
[ "$code" -eq 1 ] || fail "--list-stages after a broken file exited $code, not 1"
grep -q '"Stages":1' "$work/out" || fail "--list-stages did not list the good file"

# Nothing to play is no successful autoplay.
empty=$(data_folder empty)
code=$(code_of "$velmora" --headless --autoplay --quit-after 5 --data "$empty")
[ "$code" -eq 1 ] || fail "--autoplay with no stages exited $code, not 1"
grep -q "nothing to play" "$work/err" || fail "--autoplay with no stages said: $(cat "$work/err")"

# A current stage out of range moves on after the first clear.
mkdir -p "$work/out-of-range"
printf '{"activeWorld":-1,"stage":-5}\n' >"$work/out-of-range/user.dat"
code=$(code_of "$velmora" --headless --seed 3 --autoplay --quit-after 30 --storage "$work/out-of-range")
[ "$code" -eq 0 ] || fail "a save out of range: exit $code: $(cat "$work/err")"
grep -q '"activeWorld":1,"stage":[2-9]' "$work/out-of-range/user.dat" ||
    fail "the player did not move on: $(cat "$work/out-of-range/user.dat")"

# A folder in place of the save file: it is moved aside whole and the play goes on past the first
# clear, saving beside it.
mkdir -p "$work/unsaved/user.dat/inside"
code=$(code_of "$velmora" --headless --seed 3 --autoplay --quit-after 30 --storage "$work/unsaved" \
    --trace "$work/unsaved.jsonl")
[ "$code" -eq 0 ] || fail "a folder for a save file: exit $code: $(cat "$work/err")"
[ "$(grep -c '"event":"clear"' "$work/unsaved.jsonl")" -ge 2 ] || fail "the play stopped"
[ -d "$work/unsaved/user.dat.damaged/inside" ] || fail "the folder was not kept aside"
[ -f "$work/unsaved/user.dat" ] || fail "no save was written beside the folder"

# Saves that cannot be opened are kept aside, never replaced: each start on one of them warns once,
# and the earlier copies move on to a number of their own.
mkdir -p "$work/unopened"
saved='{"ClearHistory":[{"world":2,"stage":1,"clearedTime":9.0}],"activeWorld":2,"stage":2}'
printf '%s' "$saved" >"$work/unopened/user.dat.damaged"
for entry in pipe loop device; do
    case $entry in
        pipe) mkfifo "$work/unopened/user.dat" ;;
        loop) ln -s user.dat "$work/unopened/user.dat" ;;
        device) ln -s /dev/urandom "$work/unopened/user.dat" ;;
    esac
    code=$(code_of timeout 60 "$velmora" --headless --quit-after 2 --storage "$work/unopened")
    [ "$code" -eq 0 ] || fail "a save that is a $entry: exit $code: $(cat "$work/err")"
    [ "$(grep -c 'user.dat cannot be read' "$work/err")" -eq 1 ] || fail "a $entry said: $(cat "$work/err")"
    [ ! -e "$work/unopened/user.dat" ] && [ ! -L "$work/unopened/user.dat" ] ||
        fail "the $entry was left in place of the save"
done
[ -p "$work/unopened/user.dat.damaged.3" ] || fail "the pipe was not kept as the third copy"
[ "$(cat "$work/unopened/user.dat.damaged.4")" = "$saved" ] || fail "the first copy was overwritten"

# A save kept elsewhere through a link is read there and written there; the link stays.
mkdir -p "$work/linked" "$work/elsewhere"
printf '{"activeWorld":1,"stage":3}' >"$work/elsewhere/user.dat"
ln -s "$work/elsewhere/user.dat" "$work/linked/user.dat"
code=$(code_of "$velmora" --headless --seed 3 --autoplay --quit-after 30 --storage "$work/linked")
[ "$code" -eq 0 ] || fail "a linked save: exit $code: $(cat "$work/err")"
[ -L "$work/linked/user.dat" ] || fail "the link to the save was replaced by a file"
grep -q '"activeWorld":1,"stage":[4-9]' "$work/elsewhere/user.dat" ||
    fail "the linked save did not move on: $(cat "$work/elsewhere/user.dat")"

# A trace on a full disk (a file size limit here) ends with whole lines and fails the run.
code=$(code_of bash -c 'trap "" XFSZ; ulimit -f 8; exec "$@"' - "$velmora" --headless --seed 3 \
    --autoplay --quit-after 30 --storage "$work/full" --trace "$work/full.jsonl")
[ "$code" -eq 1 ] || fail "a trace on a full disk exited $code, not 1"
grep -q "the trace $work/full.jsonl is incomplete" "$work/err" || fail "it said: $(cat "$work/err")"
[ -z "$(tail -c 1 "$work/full.jsonl")" ] || fail "the trace ends in a broken line"

# A script saved with a byte-order mark plays.
printf '\xEF\xBB\xBF1.0 back\n' >"$work/bom.txt"
code=$(code_of "$velmora" --headless --quit-after 2 --script "$work/bom.txt")
[ "$code" -eq 0 ] || fail "a script with a byte-order mark: exit $code: $(cat "$work/err")"
# Output that cannot be written in full is no success.
for tool in --list-stages --check-stages --help; do
    code=0
    "$velmora" "$tool" >/dev/full 2>"$work/err" || code=$?
    [ "$code" -eq 1 ] || fail "$tool > /dev/full exited $code, not 1"
    grep -q "could not be written" "$work/err" || fail "$tool > /dev/full said: $(cat "$work/err")"
done

# Exactly the most map files the catalogue takes are all read; a file that is there but cannot
# be read is an error naming it, first in the series or later.
many=$(data_folder many)
for number in $(seq 0 255); do printf '%s' "[$pair]" >"$many/map.csv.$number.txt"; done
code=$(code_of "$velmora" --list-stages --data "$many")
[ "$code" -eq 0 ] || fail "256 map files: exit $code: $(cat "$work/err")"
grep -q '"Stages":256' "$work/out" || fail "256 map files were not all listed"
printf '%s' "[$pair]" >"$many/map.csv.256.txt"
code=$(code_of "$velmora" --list-stages --data "$many")
[ "$code" -eq 1 ] || fail "257 map files: exit $code, not 1"
grep -q "map.csv.256.txt and any after it" "$work/err" || fail "257 map files said: $(cat "$work/err")"
for place in 0 1; do
    for entry in folder pipe device; do
        folder=$(data_folder "unreadable-$place-$entry" "[$pair]")
        rm -f "$folder/map.csv.$place.txt"
        case $entry in
            folder) mkdir "$folder/map.csv.$place.txt" ;;
            pipe) mkfifo "$folder/map.csv.$place.txt" ;;
            device) ln -s /dev/urandom "$folder/map.csv.$place.txt" ;;
        esac
        code=$(code_of timeout 60 "$velmora" --list-stages --data "$folder")
        [ "$code" -eq 1 ] || fail "a map file that is a $entry at $place: exit $code, not 1"
        grep -q "map.csv.$place.txt cannot be read" "$work/err" ||
            fail "a map file that is a $entry at $place said: $(cat "$work/err")"
    done
done

# A stage with nothing that could ever be removed is refused alike by the game and the checker.
for stage in '{"X":1,"Y":1,"Map":[[0],[0,4]]}' '{"X":3,"Y":1,"Map":[[0],[0,9001,9001,9001]]}' \
    '{"X":2,"Y":1}' '{"X":2,"Y":1,"CropX":90,"Map":[[0],[0,4,4]]}'; do
    never=$(data_folder never "[$pair]" "[$stage]")
    code=$(code_of "$velmora" --check-stages --data "$never")
    [ "$code" -eq 1 ] || fail "--check-stages on $stage exited $code, not 1"
    grep -q "map.csv.1.txt, record 0 (world 1 stage 2) cannot be used: nothing on its board" \
        "$work/err" || fail "--check-stages on $stage said: $(cat "$work/err")"
    code=$(code_of "$velmora" --list-stages --data "$never")
    [ "$code" -eq 1 ] || fail "--list-stages on $stage exited $code, not 1"
    grep -q '"Stages":1' "$work/out" || fail "--list-stages on $stage: $(cat "$work/out")"
    rm -rf "$never"
done

# Files beyond their size limits are refused before they take the memory: the game still starts,
# unless it is the atlas, without which nothing could be seen.
big() { head -c "$1" /dev/zero | tr '\0' ' '; }
large=0
while IFS='|' read -r file size expected said; do
    large=$((large + 1))
    folder=$(data_folder "large-$large" "[$pair]")
    # Links to the shipped data: only the link goes, never what it leads to.
    rm "$folder/${file%%/*}"
    case $size in
        long-text)
            mkdir "$folder/i18n"
            cp "$data"/i18n/* "$folder/i18n/"
            python3 -c "import json, sys; d = json.load(open(sys.argv[1])); d['yes'] = 'y' * 20000
json.dump(d, open(sys.argv[1], 'w'))" "$folder/i18n/en.json"
            ;;
        nested) nested 10000 >"$folder/$file" ;;
        *) big "$size" >"$folder/$file" ;;
    esac
    code=$(code_of "$velmora" --headless --quit-after 2 --data "$folder")
    [ "$code" -eq "$expected" ] || fail "a large $file: exit $code: $(cat "$work/err")"
    grep -q "$said" "$work/err" || fail "a large $file said: $(cat "$work/err")"
done <<'TABLE'
GameAtlas.json|5000000|2|GameAtlas.json holds more than 4194304 bytes
GameAtlas.json|nested|2|sprite atlas GameAtlas cannot be loaded
i18n/en.json|long-text|0|1 texts longer than 1000 bytes are left out
TABLE
for file in settings.json lessons.json; do
    mkdir -p "$work/large-$file"
    big 70000 >"$work/large-$file/$file"
    code=$(code_of "$velmora" --headless --autoplay --quit-after 8 --storage "$work/large-$file")
    [ "$code" -eq 0 ] || fail "a large $file: exit $code: $(cat "$work/err")"
    grep -q "$file cannot be read (it holds more than 65536 bytes)" "$work/err" ||
        fail "a large $file said: $(cat "$work/err")"
    [ -f "$work/large-$file/$file.damaged" ] || fail "the large $file was not kept aside"
done
big 9000000 >"$work/large-script.txt"
code=$(code_of "$velmora" --headless --quit-after 2 --script "$work/large-script.txt")
[ "$code" -eq 2 ] || fail "a large script: exit $code, not 2"
grep -q "large-script.txt holds more than 8388608 bytes" "$work/err" ||
    fail "a large script said: $(cat "$work/err")"

echo "ok: hostile input handled"
