#!/usr/bin/env bash
# Writes the release files of one version into a folder: the installers
# vivarell-VERSION-x64.msi and vivarell-VERSION-x86.msi and the archive
# vivarell-VERSION-windows.zip.
# Usage: make_release.sh VERSION SAVER-X64 SAVER-X86 FOLDER
set -euo pipefail
[ $# -eq 4 ] || { echo "usage: $0 VERSION SAVER-X64 SAVER-X86 FOLDER" >&2; exit 2; }
version=$1 saver64=$2 saver32=$3 folder=$4
packaging=$(dirname "$0")
"$packaging/make_msi.sh" x64 "$version" "$saver64" "$folder/vivarell-$version-x64.msi"
"$packaging/make_msi.sh" x86 "$version" "$saver32" "$folder/vivarell-$version-x86.msi"
"$packaging/make_archive.sh" "$version" "$saver64" "$saver32" "$folder/vivarell-$version-windows.zip"
