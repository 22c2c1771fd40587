#!/usr/bin/env bash
# Makes the README's pictures from real runs of the saver under Wine on a private
# Xvfb, at the settings a new install has: docs/saver-running.png (full screen,
# 1024 x 768) and docs/settings-dialog.png (the settings dialog on its first tab);
# and docs/rules-page.png, the Rules tab with a pattern in its preview, from the
# Windows test that leaves that screenshot.
set -euo pipefail
cd "$(dirname "$0")/.."
source scripts/setup.sh

ensure_packages
say "building the x64 saver"
cmake --preset x64 >/dev/null
cmake --build --preset x64 --target vivarell windows_tests
start_xvfb
start_wine unmanaged

settings='HKCU\Software\Velquor\Vivarell'
saver=dist/x64/vivarell.scr
forget_settings() { wine reg delete "$settings" /f </dev/null >/dev/null 2>&1 || true; }
cleanup_actions+=(forget_settings)
forget_settings

# Runs the saver with the switch given until the picture is taken; the picture
# is of the window named, or of the whole screen.
picture() {  # switch seconds window file
    wine "$saver" "$1" </dev/null >/dev/null 2>&1 &
    local pid=$!
    sleep "$2"
    import -window "$3" "$4"
    kill "$pid" 2>/dev/null || true
    wait "$pid" 2>/dev/null || true
    say "$4: $(identify -format '%w x %h' "$4"), $(stat -c %s "$4") bytes"
}
mkdir -p docs
# Eight seconds give the colonies some hundred generations to age.
picture /s 8 root docs/saver-running.png
picture /c 4 "Vivarell Settings" docs/settings-dialog.png

(cd build/x64/tests/windows &&
    wine windows_tests.exe --gtest_filter=RulePreviewTest.ThePageCanBeSeenWithAPatternRunning </dev/null >/dev/null 2>&1)
convert build/x64/tests/windows/screenshots/settings-2-rules-preview.bmp docs/rules-page.png
say "docs/rules-page.png: $(identify -format '%w x %h' docs/rules-page.png), $(stat -c %s docs/rules-page.png) bytes"
