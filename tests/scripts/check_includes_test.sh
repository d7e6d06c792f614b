#!/usr/bin/env bash
# scripts/check-includes on a small tree: an include down the direction passes, one up it or
# sideways fails and is named, and headers of the system or of the same folder are left alone.
# A line may name one file of another tree (a fuzzer beside src/), held to that line alone.
set -euo pipefail
check=$1
tree=$(mktemp -d)
trap 'rm -rf "$tree"' EXIT
mkdir -p "$tree/src/board" "$tree/src/cells" "$tree/src/shell" "$tree/src/platform/core" \
    "$tree/src/platform/sdl"
cat >"$tree/rules" <<'RULES'
platform/core platform/core
platform/sdl platform/sdl platform/core
cells cells platform/core
board board cells platform/core
shell shell board cells platform/core
RULES
fail() {
    echo "check_includes_test: $*" >&2
    exit 1
}

printf '#include <vector>\n#include "board/Board.h"\n#include "cells/Block.h"\n#include "platform/core/Node.h"\n#include "Local.h"\n' \
    >"$tree/src/board/Board.cpp"
printf '#include "board/Board.h"\n' >"$tree/src/shell/Screen.cpp"
bash "$check" "$tree/rules" "$tree/src" || fail "a tree that follows the direction was refused"

printf '#include "shell/Screen.h"\n' >"$tree/src/board/Up.cpp"
printf '#include "platform/sdl/SdlPlatform.h"\n' >"$tree/src/cells/Backend.h"
if out=$(bash "$check" "$tree/rules" "$tree/src" 2>&1); then
    fail "includes against the direction passed"
fi
grep -q "board/Up.cpp includes shell/Screen.h" <<<"$out" || fail "the upward include is not named: $out"
grep -q "cells/Backend.h includes platform/sdl/SdlPlatform.h" <<<"$out" ||
    fail "the backend include is not named: $out"
! grep -q "Board.cpp" <<<"$out" || fail "a good file was named: $out"

mkdir -p "$tree/fuzz"
printf '#include "cells/Block.h"\n#include "platform/core/Node.h"\n' >"$tree/fuzz/cells_fuzzer.cpp"
echo "cells_fuzzer.cpp cells platform/core" >"$tree/fuzzer-rules"
bash "$check" "$tree/fuzzer-rules" "$tree/src" "$tree/fuzz" ||
    fail "a fuzzer that includes what its line names was refused"
printf '#include "board/Board.h"\n' >>"$tree/fuzz/cells_fuzzer.cpp"
if out=$(bash "$check" "$tree/fuzzer-rules" "$tree/src" "$tree/fuzz" 2>&1); then
    fail "a fuzzer including a folder its line does not name passed"
fi
grep -q "cells_fuzzer.cpp includes board/Board.h, but cells_fuzzer.cpp does not use board" <<<"$out" ||
    fail "the fuzzer's include is not named: $out"
echo "check_includes_test: ok"
