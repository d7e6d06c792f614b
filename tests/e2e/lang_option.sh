#!/usr/bin/env bash
# --lang takes a language's code or its own name and wins over the language kept from the
# options; the warning that a damaged settings file leaves the system's language in use is said
# only when that is true. Headless only, so no display is needed.
set -euo pipefail
velmora=$1

work=$(mktemp -d "${TMPDIR:-/tmp}/velmora-e2e-XXXXXX")
trap 'rm -rf "$work"' EXIT

fail() {
    echo "FAIL: $*" >&2
    exit 1
}

run() {
    "$velmora" --headless --storage "$work/storage" --quit-after 0.5 "$@" 2>"$work/err"
}

mkdir -p "$work/storage"
echo '{broken' >"$work/storage/settings.json"
run || fail "a damaged settings.json made the run fail with $?"
[ "$(grep -c "the system's language is used" "$work/err")" -eq 1 ] ||
    fail "without --lang the warning is said once: $(cat "$work/err")"

for lang in de Deutsch ru Русский; do
    run --lang "$lang" || fail "--lang $lang exited with $?"
    ! grep -q "language is used" "$work/err" || fail "--lang $lang still warned: $(cat "$work/err")"
done

code=0
run --lang german || code=$?
[ "$code" -eq 2 ] || fail "--lang german exited with $code, not 2"
grep -q "unknown language german" "$work/err" || fail "--lang german said: $(cat "$work/err")"
echo "ok: --lang by code and by name, the settings warning only without it"
