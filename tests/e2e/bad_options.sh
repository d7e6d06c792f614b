#!/usr/bin/env bash
# Every bad start gives exactly one line on stderr, nothing on stdout, and exit code 2.
source "$(dirname "$0")/lib.sh"
velmora=$1

printf '0.5 tap 360 640\n1.0 tapp 360 640\n' >"$work/broken.txt"

check() {
    local expect=$1
    shift
    local code=0
    "$velmora" --storage "$work/storage" "$@" >"$work/out" 2>"$work/err" || code=$?
    [ "$code" -eq 2 ] || fail "'$*' exited with $code, not 2"
    [ ! -s "$work/out" ] || fail "'$*' wrote to stdout: $(cat "$work/out")"
    [ "$(wc -l <"$work/err")" -eq 1 ] || fail "'$*' wrote not one line: $(cat "$work/err")"
    grep -qF -- "$expect" "$work/err" || fail "'$*' said: $(cat "$work/err"), not '$expect'"
}

check "'--bogus'" --bogus
check "'0x5'" --window 0x5
check "--seed needs a value" --seed
check "'abc'" --seed abc
check "'-1'" --check-stages --runs -1
check "'later'" --quit-after later
check "'shot.png'" --screenshot shot.png
check "does not exist" --data "$work/no-such-folder"
check "broken.txt:2:" --script "$work/broken.txt"
check "cannot read the script" --script "$work/missing.txt"

# A data folder without fonts cannot open a window.
mkdir -p "$work/empty-data"
check "missing font" --data "$work/empty-data" --quit-after 0.1
echo "ok: bad starts refused"
