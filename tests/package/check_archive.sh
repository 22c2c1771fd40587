#!/usr/bin/env bash
# Checks the release archive: it holds exactly the listed files in a folder named
# after the version, the savers as built, this version's read-me and the font's
# licence, both with CR LF line ends.
# Usage: check_archive.sh ZIP VERSION SAVER-X64 SAVER-X86 SOURCE-DIR
set -u
zip=$1 version=$2 saver64=$3 saver32=$4 source=$5
failures=0
fail() { echo "FAIL: $*"; failures=$((failures + 1)); }

[ -f "$zip" ] || { echo "FAIL: no archive at $zip"; exit 1; }
unzip -tq "$zip" >/dev/null || fail "the archive does not pass unzip's test"

folder=vivarell-$version
expected="$folder/32-bit/vivarell.scr
$folder/64-bit/vivarell.scr
$folder/DejaVu-LICENSE.txt
$folder/read-me.txt"
listed=$(unzip -Z1 "$zip" | LC_ALL=C sort)
[ "$listed" = "$expected" ] || fail "the archive holds
$listed
instead of
$expected"

entry() { unzip -p "$zip" "$folder/$1"; }
cmp -s <(entry 64-bit/vivarell.scr) "$saver64" || fail "64-bit/vivarell.scr is not $saver64"
cmp -s <(entry 32-bit/vivarell.scr) "$saver32" || fail "32-bit/vivarell.scr is not $saver32"
cmp -s <(entry DejaVu-LICENSE.txt | tr -d '\r') "$source/tools/DejaVu-LICENSE.txt" ||
    fail "DejaVu-LICENSE.txt is not the font's licence"

for text in read-me.txt DejaVu-LICENSE.txt; do
    bare=$(entry $text | grep -c -v $'\r$')
    [ "$bare" -eq 0 ] || fail "$text has $bare lines without CR LF"
done
readme=$(entry read-me.txt)
grep -q "^Vivarell $version, a screen saver for Windows" <<<"$readme" || fail "the read-me does not name version $version"
grep -q '@[A-Z]*@' <<<"$readme" && fail "the read-me has a placeholder left: $(grep -o '@[A-Z]*@' <<<"$readme" | head -1)"
for topic in Install 'Choose it' Remove; do
    grep -q "^$topic" <<<"$readme" || fail "the read-me has no section \"$topic\""
done

echo "$(basename "$zip"): $(stat -c %s "$zip") bytes, $(wc -l <<<"$listed") files"
[ "$failures" -eq 0 ]
