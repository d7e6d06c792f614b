#!/usr/bin/env bash
# The build's own rules refuse the includes that once tied the game's folders into loops: stage
# play reaching up into the application, the board into the application or the play trace, the
# cells into the board, the console into the application, and the game into a backend. The
# application's own folders stack the same way: the root below the popups, the popups below the
# screens that hold them, the screens and the bots below the start-up that runs them. A folder
# reachable only through another library is refused too: a library names all it includes.
set -euo pipefail
check=$1
rules=$2
tree=$(mktemp -d)
trap 'rm -rf "$tree"' EXIT
fail() {
    echo "include_direction_test: $*" >&2
    exit 1
}
upward=(
    "play/Up.cpp app/MainManager.h"
    "play/Up.h popups/PopupManager.h"
    "board/Up.cpp app/MainManager.h"
    "board/Trace.cpp debug/PlayTrace.h"
    "cells/Up.cpp board/Board.h"
    "audio/Up.cpp app/MainManager.h"
    "progress/Up.cpp app/MainManager.h"
    "console/Up.cpp screens/GameScene.h"
    "uikit/Up.cpp play/GameManager.h"
    "rules/Up.cpp cells/Block.h"
    "debug/Backend.cpp platform/headless/HeadlessPlatform.h"
    "screens/Backend.cpp platform/sdl/SdlPlatform.h"
    "progress/Reach.cpp audio/SoundManager.h"
    "console/Reach.cpp board/Board.h"
    "app/Up.cpp popups/PopupManager.h"
    "settings/Up.cpp app/MainManager.h"
    "popups/Up.cpp screens/PopupLayer.h"
    "intro/Up.cpp screens/GameScene.h"
    "screens/Up.cpp startup/GameRun.h"
    "debug/Up.cpp startup/GameRun.h"
    "startup/Backend.cpp platform/sdl/SdlPlatform.h"
    "app/Reach.cpp board/Board.h"
)
downward=(
    "popups/Down.cpp play/GameManager.h"
    "screens/Console.cpp console/DebugConsoleBuilder.h"
    "console/Down.cpp play/GameManager.h"
    "play/Down.cpp board/Board.h"
    "play/Kit.cpp uikit/LocalizedText.h"
    "debug/Down.cpp board/Board.h"
    "popups/Root.cpp app/MainManager.h"
    "intro/Root.cpp app/MainManager.h"
    "debug/Bot.cpp popups/StageClear.h"
    "startup/Run.cpp screens/GameScene.h"
    "startup/Bot.cpp debug/Autoplay.h"
)
# The table itself draws no loop: the linker would take one without a word.
while read -r folder _ used; do
    for lib in $used; do echo "$folder $lib"; done
done <"$rules" >"$tree/edges"
tsort "$tree/edges" >/dev/null 2>"$tree/loops" || true
[ ! -s "$tree/loops" ] || fail "the folder table draws a loop: $(cat "$tree/loops")"
rm "$tree/edges" "$tree/loops"
for folder in $(cut -d' ' -f1 "$rules"); do
    mkdir -p "$tree/$folder"
done
for pair in "${downward[@]}"; do
    read -r file target <<<"$pair"
    printf '#include "%s"\n' "$target" >"$tree/$file"
done
bash "$check" "$rules" "$tree" || fail "includes down the direction were refused"
for pair in "${upward[@]}"; do
    read -r file target <<<"$pair"
    printf '#include "%s"\n' "$target" >"$tree/$file"
done
if out=$(bash "$check" "$rules" "$tree" 2>&1); then
    fail "includes against the direction passed"
fi
for pair in "${upward[@]}"; do
    read -r file target <<<"$pair"
    grep -q "$file includes $target" <<<"$out" || fail "$file including $target was not refused"
done
! grep -q "Down.cpp\|Console.cpp\|Kit.cpp\|Root.cpp\|Bot.cpp\|Run.cpp" <<<"$out" || fail "a good file was named: $out"
echo "include_direction_test: ok"
