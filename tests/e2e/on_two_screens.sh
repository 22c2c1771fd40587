#!/usr/bin/env bash
# Runs a command on a display of its own that shows Wine two monitors: a primary
# of 1024 x 768 and a second of 1280 x 1024 (the display server puts both at
# 0, 0, so the virtual screen is 1280 x 1024). A wineserver serves one display,
# so the command runs in a Wine prefix of its own too, made on first use.
# Usage: on_two_screens.sh REPOSITORY COMMAND...
set -euo pipefail
here=$PWD
cd "$1"
shift
source scripts/setup.sh
start_xvfb 1024x768 1280x1024
start_wine unmanaged wineprefix-two-screens
cd "$here"
"$@"
