#!/usr/bin/env bash
# Builds the saver and runs dist/x64/vivarell.scr under Wine, by default as
# "/w 1024x768", otherwise with the switches given. With a display it runs there;
# without one it runs on a private Xvfb for a few seconds and saves a screenshot.
set -euo pipefail
cd "$(dirname "$0")/.."
source scripts/setup.sh

ensure_packages
build_preset x64

switches=("$@")
[ ${#switches[@]} -gt 0 ] || switches=(/w 1024x768)

if [ -n "${DISPLAY:-}" ]; then
    start_wine
    wine dist/x64/vivarell.scr "${switches[@]}"
    exit 0
fi

start_xvfb
start_wine unmanaged
wine dist/x64/vivarell.scr "${switches[@]}" </dev/null >/dev/null 2>&1 &
saver=$!
cleanup_actions+=("kill $saver 2>/dev/null")
sleep "${VIVARELL_RUN_SECONDS:-5}"
mkdir -p build/screenshots
shot="$PWD/build/screenshots/run-$(date +%Y%m%d-%H%M%S).png"
import -window root "$shot"
kill -0 "$saver" 2>/dev/null && state="still running" || state="ended by itself"
echo "saver ${switches[*]}: $state after ${VIVARELL_RUN_SECONDS:-5} s"
echo "screenshot: $shot"
