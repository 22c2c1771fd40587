#!/usr/bin/env bash
# Reads the tables of the 32-bit installer, which cannot run here: it carries the
# 32-bit saver into the 32-bit system folder, with the product's name,
# publisher, version, icon and shortcut, the upgrade code of the 64-bit
# installer, and a refusal to install on 64-bit Windows.
# Usage: check_x86_package.sh X86-MSI X64-MSI VERSION SAVER-X86
set -u
msi=$1 msi64=$2 version=$3 saver=$4
failures=0
fail() { echo "FAIL: $*"; failures=$((failures + 1)); }
[ -f "$msi" ] || { echo "FAIL: no package at $msi"; exit 1; }
msi=$(realpath "$msi") msi64=$(realpath "$msi64") saver=$(realpath "$saver")
# msiinfo writes the streams of a table it exports (the icon) into files in the
# folder it runs in.
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
cd "$scratch"

# A table as msiinfo exports it, lines ending in LF only.
table() { msiinfo export "$2" "$1" | tr -d '\r'; }
# Rows of a table without its three heading lines.
rows() { table "$1" "$2" | tail -n +4; }
# The value in COLUMN of the rows whose first column is KEY.
cell() {  # table key column [package]
    table "$1" "${4:-$msi}" | awk -F'\t' -v key="$2" -v column="$3" '
        NR == 1 { for (i = 1; i <= NF; i++) if ($i == column) c = i }
        NR > 3 && $1 == key { print $c }'
}
expect() {  # what actual expected
    [ "$2" = "$3" ] || fail "$1 is '$2', expected '$3'"
}

expect "the platform" "$(msiinfo suminfo "$msi" | sed -n 's/^Template: //p')" "Intel;1033"

files=$(rows File "$msi")
[ "$(wc -l <<<"$files")" -eq 1 ] || fail "expected one file, found: $files"
file=$(cut -f1 <<<"$files")
expect "the file's name" "$(cell File "$file" FileName)" vivarell.scr
extracted=$scratch/extracted
mkdir "$extracted"
msiextract -C "$extracted" "$msi" >/dev/null
cmp -s "$extracted/vivarell.scr" "$saver" || fail "the package does not carry $saver"

component=$(cell File "$file" Component_)
expect "the file's folder" "$(cell Component "$component" Directory_)" SystemFolder
expect "the system folder's parent" "$(cell Directory SystemFolder Directory_Parent)" TARGETDIR
expect "the component's key" "$(cell Component "$component" KeyPath)" "$file"
attributes=$(cell Component "$component" Attributes)
[ $((attributes & 256)) -eq 0 ] || fail "the component is marked 64-bit (attributes $attributes)"

while IFS='|' read -r property value; do
    expect "property $property" "$(cell Property "$property" Value)" "$value"
done <<EXPECTED
ProductName|VLQR Vivarell
Manufacturer|Velquor
ProductVersion|$version
ALLUSERS|1
UpgradeCode|$(cell Property UpgradeCode Value "$msi64")
EXPECTED
icon=$(cell Property ARPPRODUCTICON Value)
[ -n "$icon" ] && rows Icon "$msi" | cut -f1 | grep -qx "$icon" ||
    fail "the entry's icon '$icon' is not in the Icon table"

shortcut=$(rows Shortcut "$msi" | awk -F'\t' '$3 == "Vivarell Settings" { print $1 }')
if [ -z "$shortcut" ]; then
    fail "no shortcut \"Vivarell Settings\""
else
    expect "the shortcut's folder" "$(cell Shortcut "$shortcut" Directory_)" ProgramMenuFolder
    expect "the shortcut's target" "$(cell Shortcut "$shortcut" Target)" "[#$file]"
    expect "the shortcut's arguments" "$(cell Shortcut "$shortcut" Arguments)" /c
fi
rows LaunchCondition "$msi" | cut -f1 | grep -qx 'NOT VersionNT64' ||
    fail "no launch condition that refuses 64-bit Windows"

echo "$(basename "$msi"): $(stat -c %s "$msi") bytes"
[ "$failures" -eq 0 ]
