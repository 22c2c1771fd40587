#!/usr/bin/env bash
# Writes the release files of one version into a folder: the installers
# vivarell-VERSION-x64.msi and vivarell-VERSION-x86.msi and the archive
# vivarell-VERSION-windows.zip.
# With --sign, both savers (in the installers and the archive) and both
# installers carry an Authenticode signature made with the certificate and key in
# CERT.pfx, whose password is read from VIVARELL_SIGN_PASSWORD; with --timestamp
# also a time stamp from that RFC 3161 server, which keeps the signature valid
# after the certificate expires.
# Usage: make_release.sh [--sign CERT.pfx [--timestamp URL]] VERSION SAVER-X64 SAVER-X86 FOLDER
set -euo pipefail
usage="usage: $0 [--sign CERT.pfx [--timestamp URL]] VERSION SAVER-X64 SAVER-X86 FOLDER"
certificate='' timestamp=''
while [ $# -gt 0 ]; do
    case $1 in
        --sign) certificate=${2:?$usage} && shift 2 ;;
        --timestamp) timestamp=${2:?$usage} && shift 2 ;;
        *) break ;;
    esac
done
[ $# -eq 4 ] || { echo "$usage" >&2; exit 2; }
version=$1 saver64=$2 saver32=$3 folder=$4
packaging=$(dirname "$0")

# Signs a file in place. The password goes to the signing tool through a pipe,
# so that it shows on no command line.
sign() {
    osslsigncode sign -pkcs12 "$certificate" -readpass <(printf '%s' "$VIVARELL_SIGN_PASSWORD") \
        -n "VLQR Vivarell" -h sha256 ${timestamp:+-ts "$timestamp"} -in "$1" -out "$1.signed" >/dev/null ||
        { rm -f "$1.signed"; echo "could not sign $1 with $certificate" >&2; return 1; }
    mv "$1.signed" "$1"
}

if [ -n "$certificate" ]; then
    [ -f "$certificate" ] || { echo "no certificate at $certificate" >&2; exit 1; }
    [ -n "${VIVARELL_SIGN_PASSWORD+set}" ] ||
        { echo "set VIVARELL_SIGN_PASSWORD to the password of $certificate" >&2; exit 1; }
    [ -n "$timestamp" ] || echo "no --timestamp: the signatures expire with the certificate" >&2
    # The builds stay as they are; the release carries signed copies.
    signed=$(mktemp -d)
    trap 'rm -rf "$signed"' EXIT
    mkdir "$signed/x64" "$signed/x86"
    cp "$saver64" "$signed/x64/vivarell.scr"
    cp "$saver32" "$signed/x86/vivarell.scr"
    saver64=$signed/x64/vivarell.scr saver32=$signed/x86/vivarell.scr
    sign "$saver64"
    sign "$saver32"
elif [ -n "$timestamp" ]; then
    echo "--timestamp needs --sign" >&2
    exit 2
fi
"$packaging/make_msi.sh" x64 "$version" "$saver64" "$folder/vivarell-$version-x64.msi"
"$packaging/make_msi.sh" x86 "$version" "$saver32" "$folder/vivarell-$version-x86.msi"
"$packaging/make_archive.sh" "$version" "$saver64" "$saver32" "$folder/vivarell-$version-windows.zip"
if [ -n "$certificate" ]; then
    sign "$folder/vivarell-$version-x64.msi"
    sign "$folder/vivarell-$version-x86.msi"
fi
