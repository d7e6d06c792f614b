# Shared by the end-to-end tests: a display, a clean environment and a temporary folder.
# Usage: source lib.sh at the top of a test script.
set -euo pipefail

# scripts/test provides a display; without one the test runs again on its own Xvfb.
if [ -z "${DISPLAY:-}" ]; then
    exec xvfb-run -a -s '-screen 0 800x1400x24 -nolisten tcp' bash "$0" "$@"
fi

export SDL_RENDER_DRIVER=software
export MESA_SHADER_CACHE_DISABLE=true
export SDL_AUDIODRIVER=dummy
unset SDL_VIDEODRIVER

work=$(mktemp -d "${TMPDIR:-/tmp}/velmora-e2e-XXXXXX")
trap 'rm -rf "$work"' EXIT

# Where the intro's start button sits in the 450x800 window the tests open.
start_button_x=225
start_button_y=581

fail() {
    echo "FAIL: $*" >&2
    exit 1
}

# Prints how much redder than blue a region of a picture is, 0 to 255: the popups' cream cards are.
warmth() {
    /usr/bin/convert "$1" -crop "$2" +repage -format '%[fx:int((mean.r-mean.b)*255)]' info:
}

# Waits until the X window called Velmora is shown; false after about ten seconds.
wait_for_window() {
    for _ in $(seq 100); do
        if xdotool search --onlyvisible --name '^Velmora$' >/dev/null 2>&1; then
            return 0
        fi
        sleep 0.1
    done
    return 1
}
