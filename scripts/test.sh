#!/usr/bin/env bash
# Builds every preset and runs all tests: host tests of the core under
# AddressSanitizer and UndefinedBehaviorSanitizer, then the Windows tests under
# Wine on a private Xvfb, the 32-bit saver's under emulation. Ends with the test
# runner's summary.
set -euo pipefail
cd "$(dirname "$0")/.."
source scripts/setup.sh

ensure_packages
ensure_x86_emulation
for preset in host bench x64 x86; do build_preset "$preset"; done

start_xvfb
start_wine unmanaged

# One test run over every build that has tests.
cat > build/CTestTestfile.cmake <<'TESTS'
subdirs("host" "x64" "x86")
TESTS
say "running the tests"
ctest --test-dir build --output-on-failure -j2
