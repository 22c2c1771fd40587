#!/usr/bin/env bash
# Builds the installer of one saver build with wixl.
# Usage: make_msi.sh x64|x86 VERSION SAVER OUTPUT.msi
set -euo pipefail
[ $# -eq 4 ] || { echo "usage: $0 x64|x86 VERSION SAVER OUTPUT.msi" >&2; exit 2; }
arch=$1 version=$2 saver=$3 output=$4
case $arch in x64 | x86) ;; *) echo "unknown architecture '$arch': x64 or x86" >&2; exit 2 ;; esac
[ -f "$saver" ] || { echo "no saver at $saver: build it first" >&2; exit 1; }

# One product code for each version and architecture, the same at every build:
# a package of the installed version built again is then known as installed,
# not installed beside it. A name-based GUID from the two.
hash=$(printf 'VLQR Vivarell %s %s' "$version" "$arch" | sha1sum)
hash=${hash^^}
variant=$(printf '%X' $((0x${hash:16:1} & 3 | 8)))
product_code="${hash:0:8}-${hash:8:4}-5${hash:13:3}-$variant${hash:17:3}-${hash:20:12}"

packaging=$(cd "$(dirname "$0")" && pwd)
output=$(realpath -m "$output")
mkdir -p "$(dirname "$output")"

# This wixl finds files only by names relative to the folder it runs in.
stage=$(mktemp -d)
trap 'rm -rf "$stage"' EXIT
cp "$saver" "$stage/vivarell.scr"
cp "$packaging/../resources/vivarell.ico" "$stage/vivarell.ico"
(cd "$stage" && wixl --arch "$arch" -D "Arch=$arch" -D "Version=$version" -D "ProductCode=$product_code" -o "$output" "$packaging/vivarell.wxs")
