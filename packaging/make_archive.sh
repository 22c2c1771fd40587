#!/usr/bin/env bash
# Builds the release archive for people who install by hand: both savers, the
# read-me and the licence of the bundled font, in a folder named after the version.
# Every entry carries the time of the commit (SOURCE_DATE_EPOCH when set), so the
# same sources give the same archive.
# Usage: make_archive.sh VERSION SAVER-X64 SAVER-X86 OUTPUT.zip
set -euo pipefail
[ $# -eq 4 ] || { echo "usage: $0 VERSION SAVER-X64 SAVER-X86 OUTPUT.zip" >&2; exit 2; }
version=$1 saver64=$2 saver32=$3 output=$4
for saver in "$saver64" "$saver32"; do
    [ -f "$saver" ] || { echo "no saver at $saver: build it first" >&2; exit 1; }
done

packaging=$(cd "$(dirname "$0")" && pwd)
root=$(dirname "$packaging")
if [ -z "${SOURCE_DATE_EPOCH:-}" ]; then
    SOURCE_DATE_EPOCH=$(git -C "$root" log -1 --format=%ct 2>/dev/null) || {
        echo "no commit to take the archive's time from: set SOURCE_DATE_EPOCH" >&2
        exit 1
    }
fi
output=$(realpath -m "$output")
mkdir -p "$(dirname "$output")"

stage=$(mktemp -d)
trap 'rm -rf "$stage"' EXIT
folder="vivarell-$version"
mkdir -p "$stage/$folder/64-bit" "$stage/$folder/32-bit"
cp "$saver64" "$stage/$folder/64-bit/vivarell.scr"
cp "$saver32" "$stage/$folder/32-bit/vivarell.scr"
# The texts get CR LF line ends, the only ones that older Notepads show.
sed -e "s/@VERSION@/$version/g" -e 's/$/\r/' "$packaging/read-me.txt" >"$stage/$folder/read-me.txt"
sed -e 's/$/\r/' "$root/tools/DejaVu-LICENSE.txt" >"$stage/$folder/DejaVu-LICENSE.txt"

# Fixed order, modes and times; zip stores local time, so the zone is fixed too.
find "$stage/$folder" -type f -exec chmod 644 {} +
find "$stage/$folder" -exec touch -h -d "@$SOURCE_DATE_EPOCH" {} +
rm -f "$output"
(cd "$stage" && find "$folder" -type f | LC_ALL=C sort | TZ=UTC zip -q -X -D "$output" -@)
