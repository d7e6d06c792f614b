#!/usr/bin/env bash
# The game's CPU share in a real window beside a trivial SDL program's, in the same run: both show
# a 450 x 800 window under their own Xvfb for SECONDS (default 30); the game plays itself.
# Usage: bench/windowed_cpu.sh [SECONDS] [BUILD_DIR]
set -euo pipefail
cd "$(dirname "$0")/.."
seconds=${1:-30}
build=${2:-build}

export MESA_SHADER_CACHE_DISABLE=true
export SDL_AUDIODRIVER=dummy
display=":$((200 + RANDOM % 100))"
Xvfb "$display" -screen 0 800x1400x24 -nolisten tcp >/dev/null 2>&1 &
xvfb_pid=$!
storage=$(mktemp -d)
trap 'kill "$xvfb_pid" 2>/dev/null || true; rm -rf "$storage"' EXIT
export DISPLAY="$display"
for _ in $(seq 50); do
    [ -e "/tmp/.X11-unix/X${display#:}" ] && break
    sleep 0.1
done

# CPU seconds (user + system) of one command, from bash's own accounting of its children.
cpu_of() {
    local TIMEFORMAT='%U %S'
    local spent
    spent=$( { time "$@" >/dev/null 2>&1; } 2>&1 )
    awk '{ printf "%.2f", $1 + $2 }' <<<"$spent"
}

trivial=$(cpu_of "$build/bench/velmora_sdl_trivial" "$seconds")
game=$(cpu_of "$build/velmora" --autoplay --quit-after "$seconds" --data "$build/data" \
    --storage "$storage")
awk -v t="$trivial" -v g="$game" -v s="$seconds" 'BEGIN {
    printf "trivial SDL program: %.1f%% of a core\n", 100 * t / s
    printf "velmora (autoplay):  %.1f%% of a core\n", 100 * g / s
    printf "ratio: %.2f\n", g / t
}'
