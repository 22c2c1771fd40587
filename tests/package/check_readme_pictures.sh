#!/usr/bin/env bash
# Checks that every picture the README shows from docs/ is there and is a PNG
# image (scripts/pictures.sh makes them), and that it shows at least one.
# Usage: check_readme_pictures.sh SOURCE-DIR
set -u
source=$1
failures=0
fail() { echo "FAIL: $*"; failures=$((failures + 1)); }

pictures=$(grep -oE '!\[[^]]*\]\(docs/[^)]+\)' "$source/README.md" | sed -E 's/.*\((docs\/[^)]+)\)/\1/')
[ -n "$pictures" ] || { echo "FAIL: the README shows no picture from docs/"; exit 1; }
for picture in $pictures; do
    file="$source/$picture"
    if [ ! -f "$file" ]; then
        fail "$picture is missing"
    elif [ "$(head -c 8 "$file" | od -An -tx1 | tr -d ' \n')" != 89504e470d0a1a0a ]; then
        fail "$picture is not a PNG file"
    else
        echo "$picture: $(identify -format '%w x %h' "$file" 2>/dev/null), $(stat -c %s "$file") bytes"
    fi
done
[ "$failures" -eq 0 ]
