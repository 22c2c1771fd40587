#!/usr/bin/env bash
# Fails when a C++ file under src/, tests/, bench/ or tools/ differs from what
# clang-format makes of it with the project's .clang-format. Generated files keep
# the form their generator writes (a test compares them byte for byte).
# With --fix, formats the files instead.
set -euo pipefail
cd "$(dirname "$0")/.."
source scripts/setup.sh
formatter=clang-format-14
command -v "$formatter" >/dev/null || install_packages "$formatter"
generated=(src/common/scrambled_texts.h)

mapfile -t files < <(git ls-files -co --exclude-standard 'src/*.h' 'src/*.cpp' 'tests/*.h' 'tests/*.cpp' \
    'bench/*.h' 'bench/*.cpp' 'tools/*.h' 'tools/*.cpp' | grep -vxF -f <(printf '%s\n' "${generated[@]}"))

if [ "${1:-}" = --fix ]; then
    "$formatter" -i "${files[@]}"
    exit 0
fi
report=$(mktemp)
trap 'rm -f "$report"' EXIT
if ! "$formatter" --dry-run -Werror "${files[@]}" 2>"$report"; then
    grep -E '^[^ ].*(warning|error):' "$report" | cut -d: -f1 | sort -u | sed 's/^/not formatted: /'
    echo "run scripts/check_format.sh --fix" >&2
    exit 1
fi
echo "${#files[@]} files formatted as .clang-format says"
