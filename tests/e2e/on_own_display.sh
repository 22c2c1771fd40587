#!/usr/bin/env bash
# Runs a command on a display of its own: an Xvfb with the screens given (see
# start_xvfb in scripts/setup.sh), and a Wine prefix of its own in build/, made
# on first use, since a wineserver serves one display. With --x86 the command
# starts 32-bit programs; where this machine cannot run them, it is not run, and
# the exit code is 77, which ctest counts as skipped.
# Usage: on_own_display.sh [--x86] REPOSITORY PREFIX SCREEN[,SCREEN...] COMMAND...
set -euo pipefail
x86=no
[ "$1" = --x86 ] && { x86=yes; shift; }
here=$PWD repository=$1 prefix=$2 screens=$3
shift 3
cd "$repository"
source scripts/setup.sh
if [ $x86 = yes ] && ! x86_runs; then
    echo "skipped: this machine cannot run 32-bit programs; scripts/test.sh sets that up where it runs as root"
    exit 77
fi
start_xvfb ${screens//,/ }
start_wine unmanaged "$prefix"
cd "$here"
"$@"
