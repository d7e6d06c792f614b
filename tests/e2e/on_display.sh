#!/usr/bin/env bash
# Runs a test program in the end-to-end environment, on a display.
source "$(dirname "$0")/lib.sh"
"$@"
