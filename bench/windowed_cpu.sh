#!/usr/bin/env bash
# The game in a real window beside a trivial SDL program, in the same run under one Xvfb of their
# own: the CPU share of SECONDS (default 30) of self-play against the trivial program's SECONDS
# of a hundred rectangles a frame, the memory each keeps (largest resident set), and the CPU each
# spends until its first frame is on the screen (each run once more that stops after one frame;
# the median of three). The renderer is SDL's choice, or SDL_RENDER_DRIVER's when it is set.
# Usage: [SDL_RENDER_DRIVER=software] bench/windowed_cpu.sh [SECONDS] [BUILD_DIR]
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

# "CPU-seconds max-resident-KB" of one command.
measure() {
    /usr/bin/time -f '%U %S %M' -o "$storage/time" "$@" >/dev/null 2>&1
    awk '{ printf "%.3f %d\n", $1 + $2, $3 }' "$storage/time"
}
trivial=("$build/bench/velmora_sdl_trivial")
game=("$build/velmora" --autoplay --data "$build/data" --storage "$storage/game" --quit-after)
# CPU-seconds to the first frame, the median of three runs.
first_frame() {
    for _ in 1 2 3; do measure "$@" 0 | cut -d' ' -f1; done | sort -n | sed -n 2p
}

read -r trivial_cpu trivial_kb < <(measure "${trivial[@]}" "$seconds")
read -r game_cpu game_kb < <(measure "${game[@]}" "$seconds")
trivial_first=$(first_frame "${trivial[@]}")
game_first=$(first_frame "${game[@]}")
awk -v t="$trivial_cpu" -v g="$game_cpu" -v tk="$trivial_kb" -v gk="$game_kb" \
    -v tf="$trivial_first" -v gf="$game_first" -v s="$seconds" 'BEGIN {
    printf "renderer: %s\n", ENVIRON["SDL_RENDER_DRIVER"] == "" ? "SDL'"'"'s choice" : ENVIRON["SDL_RENDER_DRIVER"]
    printf "                     CPU of a core  largest RSS  CPU to first frame\n"
    printf "trivial SDL program: %8.1f %%   %8.0f MB   %10.3f s\n", 100 * t / s, tk / 1024, tf
    printf "velmora (autoplay):  %8.1f %%   %8.0f MB   %10.3f s\n", 100 * g / s, gk / 1024, gf
    printf "ratio:               %8.2f                  %10.2f\n", g / t, gf / tf
}'
