#!/usr/bin/env bash
# Builds both savers and the release files in dist/: the installers
# vivarell-VERSION-x64.msi and vivarell-VERSION-x86.msi and the archive
# vivarell-VERSION-windows.zip. VERSION is the project version in CMakeLists.txt.
# With --no-build, packages the savers already in dist/x64 and dist/x86.
# With --sign CERT.pfx (its password in VIVARELL_SIGN_PASSWORD) and optionally
# --timestamp URL, the savers in the release files and the installers are
# signed (see packaging/make_release.sh); the builds in dist/x64 and dist/x86
# stay unsigned, the same bytes as every other build of the commit.
set -euo pipefail
usage() { echo "usage: $0 [--no-build] [--sign CERT.pfx [--timestamp URL]]" >&2; exit 2; }
build=yes
signing=()
while [ $# -gt 0 ]; do
    case $1 in
        --no-build) build=no && shift ;;
        --sign) [ $# -ge 2 ] || usage; signing+=(--sign "$(realpath -m -- "$2")") && shift 2 ;;
        --timestamp) [ $# -ge 2 ] || usage; signing+=(--timestamp "$2") && shift 2 ;;
        *) usage ;;
    esac
done
cd "$(dirname "$0")/.."
source scripts/setup.sh

ensure_packages
for preset in x64 x86; do
    if [ $build = yes ]; then
        say "building the $preset saver"
        cmake --preset "$preset" >/dev/null
        cmake --build --preset "$preset" --target vivarell
    fi
done
version=$(sed -n 's/^CMAKE_PROJECT_VERSION:STATIC=//p' build/x64/CMakeCache.txt 2>/dev/null)
[ -n "$version" ] || { echo "build/x64 is not configured: run without --no-build" >&2; exit 1; }

say "packaging version $version"
packaging/make_release.sh "${signing[@]}" "$version" dist/x64/vivarell.scr dist/x86/vivarell.scr dist

cd dist
for file in x64/vivarell.scr x86/vivarell.scr vivarell-$version-x64.msi vivarell-$version-x86.msi \
    vivarell-$version-windows.zip; do
    printf '%9d bytes  %s  %s\n' "$(stat -c %s "$file")" "$(sha256sum "$file" | cut -d' ' -f1)" "dist/$file"
done
[ ${#signing[@]} -eq 0 ] ||
    echo "signed: both installers, and the savers inside them and inside the archive (x64/ and x86/ hold the unsigned builds)"
