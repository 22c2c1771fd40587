#!/usr/bin/env bash
# Checks a built saver file: its PE type, that it imports only Known DLLs (which
# Windows never takes from beside a program), that its name, icon, manifest,
# packed font, version block and dialogs are inside it, and the manifest's DPI
# awareness.
# Usage: check_saver_file.sh FILE PE-FORMAT OBJDUMP VERSION
set -u
file=$1 format=$2 objdump=$3 version=$4
failures=0
fail() { echo "FAIL: $*"; failures=$((failures + 1)); }

[ -f "$file" ] || { echo "FAIL: $file does not exist"; exit 1; }
headers=$("$objdump" -p "$file") || { echo "FAIL: objdump cannot read $file"; exit 1; }

grep -q "file format $format" <<<"$headers" || fail "not $format: $(grep 'file format' <<<"$headers")"
grep -qE '^Subsystem\s+0+2\s' <<<"$headers" || fail "not a GUI program: $(grep '^Subsystem' <<<"$headers")"

# Any other library named in the import table is looked for beside the saver first,
# where a planted file of that name would run; the saver binds those itself.
known_dlls='^(kernel32|user32|gdi32|advapi32|shell32|comdlg32|msvcrt)\.dll$'
imports=$(sed -n 's/^\s*DLL Name: //p' <<<"$headers" | tr 'A-Z' 'a-z')
[ -n "$imports" ] || fail "no import table found"
while read -r dll; do
    [ -z "$dll" ] || grep -qE "$known_dlls" <<<"$dll" || fail "imports $dll, which is not a Known DLL"
done <<<"$imports"
echo "imports: $(echo $imports)"

resources=$(wrestool -l "$file" 2>&1) || fail "wrestool cannot list resources: $resources"
expect_resource() {  # type name description
    grep -qE -- "--type=$1 --name=$2 " <<<"$resources" || fail "missing $3 (type $1, name $2)"
}
expect_resource 14 100 "icon group 100"
expect_resource 24 1 "application manifest"
expect_resource 16 1 "version block"
# The packed font: a type named by the string "RT_RCDATA" (listed in quotes; the
# numeric type would list as 10), holding a resource header.
grep -q -- "--type='RT_RCDATA'" <<<"$resources" || fail "no resource type named \"RT_RCDATA\""
font=$(wrestool -x --raw --type=RT_RCDATA --name=F "$file" | head -c 4 | od -An -tx1 | tr -d ' \n')
[ "$font" = "080101cc" ] || fail "resource F of type \"RT_RCDATA\" is not the packed font"
for dialog in 2003 111 2007 110 102; do expect_resource 5 $dialog "dialog $dialog"; done
icons=$(grep -c -- '--type=3 ' <<<"$resources")
[ "$icons" -eq 3 ] || fail "icon 100 should hold 3 images, found $icons"

# String 1 sits in string block 1; texts there are UTF-16LE.
strings=$(wrestool -x --raw --type=6 --name=1 "$file" | iconv -f UTF-16LE -t UTF-8 2>/dev/null | tr -d '\000-\037')
grep -q "VLQR Vivarell" <<<"$strings" || fail "string 1 is not \"VLQR Vivarell\""
manifest=$(wrestool -x --raw --type=24 --name=1 "$file")
grep -q 'name="Microsoft.Windows.Common-Controls" version="6.0.0.0"' <<<"$manifest" ||
    fail "the manifest does not ask for common controls 6.0.0.0"
# Windows refuses to start a program whose manifest is not well-formed XML.
xmllint --noout - <<<"$manifest" 2>/dev/null || fail "the manifest is not well-formed XML"
# DPI awareness counts only as windowsSettings of an asm.v3 application, each
# element in the namespace of the Windows version that introduced it.
windows_setting() {  # namespace element
    local in_settings="/*[local-name()='assembly']/*[local-name()='application' and namespace-uri()='urn:schemas-microsoft-com:asm.v3']/*[local-name()='windowsSettings' and namespace-uri()='urn:schemas-microsoft-com:asm.v3']"
    xmllint --xpath "normalize-space($in_settings/*[local-name()='$2' and namespace-uri()='$1'])" - <<<"$manifest" 2>/dev/null
}
dpi_aware=$(windows_setting http://schemas.microsoft.com/SMI/2005/WindowsSettings dpiAware)
[ "$dpi_aware" = "true/pm" ] || fail "the manifest's dpiAware is \"$dpi_aware\", not true/pm"
dpi_awareness=$(windows_setting http://schemas.microsoft.com/SMI/2016/WindowsSettings dpiAwareness)
[ "$dpi_awareness" = "PerMonitorV2, PerMonitor" ] ||
    fail "the manifest's dpiAwareness is \"$dpi_awareness\", not \"PerMonitorV2, PerMonitor\""
resource=$(wrestool -x --raw --type=16 --name=1 "$file" | iconv -f UTF-16LE -t UTF-8 2>/dev/null | tr -d '\000-\037')
grep -q "ProductNameVivarell" <<<"$resource" || fail "the version block does not name the product Vivarell"
grep -q "ProductVersion$version" <<<"$resource" || fail "the version block does not give version $version"

size=$(stat -c %s "$file")
echo "$(basename "$file"): $size bytes"
# A guard against a library linked in by accident (one linked in whole adds
# hundreds of KB), with room for what a release adds: the rule families and
# their file formats took the 32-bit saver from 516 608 to 538 624 bytes, and
# the plane with its bounded grids from 649 728 to 677 888, reading macrocell,
# gzipped and zip pattern files by as much again, rule files (their reader,
# compiler, library and step, which link nothing new but libstdc++'s hashing)
# by some 70 KB more, and the built-in rules and the naming of objects to
# 789 504; the census of a colony's objects, which the saver's labels of what
# appears link in for the first time, took it from 799 744 to 1 078 784.
[ "$size" -le 1179648 ] || fail "the saver has grown past 1152 KB"
[ "$failures" -eq 0 ]
