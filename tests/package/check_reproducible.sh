#!/usr/bin/env bash
# Builds the savers and the release files a second time with scripts/package.sh,
# from a copy of the sources in another folder, as someone checking a download
# would: the savers and the archive must be the same bytes as the first build's,
# and the installers must carry the same files (wixl gives every installer a
# fresh package code and time of its own).
# Usage: check_reproducible.sh SOURCE-DIR WORK-DIR VERSION SAVER-X64 SAVER-X86 RELEASE-DIR
set -u
source=$1 work=$2 version=$3 saver64=$4 saver32=$5 release=$6
failures=0
fail() { echo "FAIL: $*"; failures=$((failures + 1)); }

# The copy has no history to take the commit's time from.
SOURCE_DATE_EPOCH=${SOURCE_DATE_EPOCH:-$(git -C "$source" log -1 --format=%ct)} || exit 1
export SOURCE_DATE_EPOCH
rm -rf "$work"
copy="$work/elsewhere/vivarell"
mkdir -p "$copy"
# The sources as the working tree has them: the commit's files, edits and new
# files included, so that the check also holds before a commit.
(cd "$source" && git ls-files -z --cached --others --exclude-standard |
    tar --null -T - --ignore-failed-read -cf - 2>/dev/null) | tar -xf - -C "$copy" || exit 1

start=$(date +%s)
"$copy/scripts/package.sh" >"$work/package.log" 2>&1 || {
    tail -20 "$work/package.log"
    echo "FAIL: scripts/package.sh failed in $copy (log: $work/package.log)"
    exit 1
}
echo "second build and packaging: $(($(date +%s) - start)) s"

same() {  # what first second
    if cmp -s "$2" "$3"; then
        echo "same $1: $(sha256sum <"$2" | cut -d' ' -f1)"
    else
        fail "$1 differs: $2 and $3"
    fi
}
second="$copy/dist"
same "64-bit saver" "$saver64" "$second/x64/vivarell.scr"
same "32-bit saver" "$saver32" "$second/x86/vivarell.scr"
same "archive" "$release/vivarell-$version-windows.zip" "$second/vivarell-$version-windows.zip"
for arch in x64 x86; do
    name=vivarell-$version-$arch.msi
    mkdir -p "$work/carried/first-$arch" "$work/carried/second-$arch"
    msiextract -C "$work/carried/first-$arch" "$release/$name" >/dev/null &&
        msiextract -C "$work/carried/second-$arch" "$second/$name" >/dev/null || fail "cannot extract $name"
    if [ -z "$(ls -A "$work/carried/first-$arch")" ]; then
        fail "$name carries no files"
    elif diff -r "$work/carried/first-$arch" "$work/carried/second-$arch" >/dev/null; then
        echo "same files in $name: $(ls "$work/carried/first-$arch")"
    else
        fail "the two builds of $name carry different files"
    fi
done

[ "$failures" -eq 0 ] && rm -rf "$work"
[ "$failures" -eq 0 ]
