#!/usr/bin/env bash
# Turns the BMP screenshots that the Windows tests saved into PNGs for a person
# to look at. Usage: convert_screenshots.sh FROM-DIRECTORY TO-DIRECTORY
set -eu
from=$1 to=$2
mkdir -p "$to"
shopt -s nullglob
shots=("$from"/*.bmp)
[ ${#shots[@]} -gt 0 ] || { echo "FAIL: no screenshots in $from"; exit 1; }
for shot in "${shots[@]}"; do
    png="$to/$(basename "${shot%.bmp}").png"
    convert "$shot" "$png"
    echo "$png"
done
