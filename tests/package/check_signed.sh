#!/usr/bin/env bash
# Signs the release files as packaging/make_release.sh --sign does for
# scripts/package.sh --sign, with a throwaway certificate made here, and checks
# every signature against that certificate: both installers, and both savers
# inside them and inside the archive. A saver's signature taken off again leaves
# the unsigned build's bytes; a changed byte breaks the signature; a wrong
# password signs nothing.
# Usage: check_signed.sh WORK-DIR VERSION SAVER-X64 SAVER-X86
set -u
work=$1 version=$2 saver64=$(realpath "$3") saver32=$(realpath "$4")
make_release=$(cd "$(dirname "$0")/../../packaging" && pwd)/make_release.sh
failures=0
fail() { echo "FAIL: $*"; failures=$((failures + 1)); }

rm -rf "$work"
mkdir -p "$work"
cd "$work" || exit 1
export VIVARELL_SIGN_PASSWORD="throwaway $RANDOM$RANDOM"
openssl req -x509 -newkey rsa:2048 -nodes -days 2 -subj "/CN=Vivarell test signer" \
    -addext extendedKeyUsage=codeSigning -keyout key.pem -out certificate.pem 2>/dev/null &&
    openssl pkcs12 -export -inkey key.pem -in certificate.pem -out certificate.pfx \
        -passout env:VIVARELL_SIGN_PASSWORD || exit 1

"$make_release" --sign certificate.pfx "$version" "$saver64" "$saver32" signed || exit 1

verified() { osslsigncode verify -in "$1" -CAfile certificate.pem >"$1.verify" 2>&1; }
check() {  # file what
    if verified "$1"; then echo "signed: $2"; else fail "$2 is not signed: $(tail -2 "$1.verify" | head -1)"; fi
}
unsigned_again() {  # signed-saver unsigned-saver what
    osslsigncode remove-signature -in "$1" -out "$1.unsigned" >/dev/null 2>&1 && cmp -s "$1.unsigned" "$2" ||
        fail "$3 without its signature is not the build"
}

for arch in x64 x86; do
    msi=signed/vivarell-$version-$arch.msi
    check "$msi" "$arch installer"
    mkdir -p "carried-$arch"
    msiextract -C "carried-$arch" "$msi" >/dev/null || fail "cannot extract $msi"
    saver=$(find "carried-$arch" -name vivarell.scr)
    check "$saver" "$arch saver in its installer"
done
unzip -q -d unpacked "signed/vivarell-$version-windows.zip" || fail "cannot unpack the archive"
check "unpacked/vivarell-$version/64-bit/vivarell.scr" "64-bit saver in the archive"
check "unpacked/vivarell-$version/32-bit/vivarell.scr" "32-bit saver in the archive"
unsigned_again "unpacked/vivarell-$version/64-bit/vivarell.scr" "$saver64" "the 64-bit saver"
unsigned_again "unpacked/vivarell-$version/32-bit/vivarell.scr" "$saver32" "the 32-bit saver"

cp "unpacked/vivarell-$version/32-bit/vivarell.scr" changed.scr
printf 'X' | dd of=changed.scr bs=1 seek=4096 conv=notrunc 2>/dev/null
verified changed.scr && fail "a saver with a changed byte still verifies"

VIVARELL_SIGN_PASSWORD=wrong "$make_release" --sign certificate.pfx "$version" "$saver64" "$saver32" wrong \
    >wrong.log 2>&1 && fail "a wrong password signed the release"
[ -z "$(ls -A wrong 2>/dev/null)" ] || fail "a wrong password left release files: $(ls wrong)"

[ "$failures" -eq 0 ] && cd / && rm -rf "$work"
[ "$failures" -eq 0 ]
