#!/usr/bin/env bash
# Builds the installer of one saver build with wixl.
# Usage: make_msi.sh x64|x86 VERSION SAVER OUTPUT.msi
set -euo pipefail
[ $# -eq 4 ] || { echo "usage: $0 x64|x86 VERSION SAVER OUTPUT.msi" >&2; exit 2; }
arch=$1 version=$2 saver=$3 output=$4
case $arch in x64 | x86) ;; *) echo "unknown architecture '$arch': x64 or x86" >&2; exit 2 ;; esac
[ -f "$saver" ] || { echo "no saver at $saver: build it first" >&2; exit 1; }

packaging=$(cd "$(dirname "$0")" && pwd)
output=$(realpath -m "$output")
mkdir -p "$(dirname "$output")"

# This wixl finds files only by names relative to the folder it runs in.
stage=$(mktemp -d)
trap 'rm -rf "$stage"' EXIT
cp "$saver" "$stage/vivarell.scr"
cp "$packaging/../resources/vivarell.ico" "$stage/vivarell.ico"
(cd "$stage" && wixl --arch "$arch" -D "Arch=$arch" -D "Version=$version" -o "$output" "$packaging/vivarell.wxs")
