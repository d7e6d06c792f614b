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
# What the message repeats cannot move the cursor or recolour the terminal.
check "'fr\\x1b[31m'" --lang $'fr\e[31m'
check "'--bo\\x1b[2J\\x07gus'" $'--bo\e[2J\agus'

# A data folder without fonts cannot open a window.
mkdir -p "$work/empty-data"
check "missing font" --data "$work/empty-data" --quit-after 0.1
# A damaged atlas picture (cut short, or declaring more pixels than a texture holds) would leave
# every tile invisible: the start fails like a missing font, saying why.
for damage in short huge; do
    mkdir -p "$work/atlas-$damage"
    for entry in "$(dirname "$velmora")"/data/*; do ln -s "$entry" "$work/atlas-$damage/"; done
    rm "$work/atlas-$damage/GameAtlas.png"
    case $damage in
        short) head -c 5000 "$(dirname "$velmora")/data/GameAtlas.png" >"$work/atlas-$damage/GameAtlas.png" ;;
        huge) printf '\x89PNG\r\n\x1a\n\0\0\0\rIHDR\0\0\xea\x60\0\0\xea\x60\x08\x06\0\0\0\0\0\0\0' \
            >"$work/atlas-$damage/GameAtlas.png" ;;
    esac
    code=0
    "$velmora" --storage "$work/storage" --data "$work/atlas-$damage" --quit-after 1 \
        >/dev/null 2>"$work/err" || code=$?
    [ "$code" -eq 2 ] || fail "a $damage atlas picture exited with $code, not 2"
    grep -q "velmora: the sprite atlas GameAtlas cannot be loaded" "$work/err" ||
        fail "a $damage atlas picture said: $(cat "$work/err")"
done
echo "ok: bad starts refused"
