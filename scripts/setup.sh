# Common set-up for run.sh and test.sh; source it from the repository root.
# Installs what is missing, builds presets, and provides Xvfb and a Wine prefix
# that stop again when the calling script ends.

packages=(
    cmake ninja-build g++ clang clang-format-14 libclang-rt-14-dev
    libgtest-dev googletest libbenchmark-dev zlib1g-dev golly
    g++-mingw-w64-i686-posix g++-mingw-w64-x86-64-posix mingw-w64-tools libz-mingw-w64-dev
    libfreetype-dev fonts-dejavu-core
    wine wine64 fonts-wine xvfb xauth libgl1-mesa-dri imagemagick icoutils libxml2-utils
    wixl msitools zip unzip osslsigncode openssl
)

say() { echo "== $*" >&2; }

# 64-bit programs start with Wine's 64-bit loader itself: where wine32 is
# installed too, Debian's "wine" command tries the 32-bit loader first, and
# 64-bit programs started that way fail.
export WINELOADER=/usr/lib/wine/wine64
wine() { "$WINELOADER" "$@"; }

# 32-bit Windows programs (dist/x86/vivarell.scr) run under Wine's 32-bit side,
# whose Linux code this machine runs through user-mode emulation. With OpenGL and
# the display libraries that the 64-bit side has.
x86_packages=(
    qemu-user-static wine32:i386 libgl1:i386 libgl1-mesa-dri:i386 libxcomposite1:i386 libxcursor1:i386
    libxfixes3:i386 libxi6:i386 libxinerama1:i386 libxrandr2:i386 libxrender1:i386 libxxf86vm1:i386
)
# The emulator reserves this much address space for a 32-bit program. Wine needs
# its shared data at 0x7ffe0000, just below 2 GB, and the emulator a few MB of
# its own at the top; every start tries to reserve the space above 2 GB in 64 KB
# steps, which this emulator does slowly: with 0xf7000000 a start took 1.5 to 3
# minutes, with 64 MB above 2 GB about 10 seconds.
export QEMU_RESERVED_VA=0x84000000

as_root() {
    if [ "$(id -u)" -eq 0 ]; then "$@"; else sudo "$@"; fi
}

# Prints those of the packages given that are not installed.
missing_packages() {
    local package
    for package in "$@"; do
        dpkg-query -W -f='${Status}' "$package" 2>/dev/null | grep -q 'install ok installed' || echo "$package"
    done
}

install_packages() {
    say "installing $*"
    as_root env DEBIAN_FRONTEND=noninteractive apt-get update -qq >/dev/null &&
        as_root env DEBIAN_FRONTEND=noninteractive apt-get install -y -qq --no-install-recommends "$@" >/dev/null
}

ensure_packages() {
    local missing
    missing=$(missing_packages "${packages[@]}")
    [ -z "$missing" ] || install_packages $missing
}

# Whether a 32-bit Linux program runs here: Wine's 32-bit loader, which the
# 64-bit one starts for every 32-bit Windows program.
x86_runs() { timeout 60 /usr/lib/wine/wine --version </dev/null >/dev/null 2>&1; }

# Makes 32-bit programs run: the i386 packages, then a binfmt_misc entry that
# hands i386 ELF files to the emulator (kept until the machine restarts), unless
# one that runs them is there. Needs root; where the machine refuses, it says so
# and the x86 tests report themselves skipped.
ensure_x86_emulation() {
    local missing
    missing=$(missing_packages "${x86_packages[@]}")
    if [ -n "$missing" ]; then
        { dpkg --print-foreign-architectures | grep -qx i386 || as_root dpkg --add-architecture i386; } &&
            install_packages $missing || say "could not install the packages for 32-bit programs"
    fi
    x86_runs || register_i386_emulator
    x86_runs || say "this machine cannot run 32-bit programs: the x86 tests will be skipped"
}

# A binfmt_misc entry that hands i386 ELF files to the emulator. The F flag has
# the kernel open the emulator at once, so that it is found inside any root.
register_i386_emulator() {
    local binfmt=/proc/sys/fs/binfmt_misc
    [ -e $binfmt/register ] || as_root mount -t binfmt_misc binfmt_misc $binfmt || say "could not mount $binfmt"
    if [ -e $binfmt/qemu-i386 ]; then  # registered before, then switched off
        echo 1 | as_root tee $binfmt/qemu-i386 >/dev/null || say "could not switch on $binfmt/qemu-i386"
    elif [ -e $binfmt/register ] && [ -x /usr/bin/qemu-i386-static ]; then
        local magic='\x7fELF\x01\x01\x01\x00\x00\x00\x00\x00\x00\x00\x00\x00\x02\x00\x03\x00'
        local mask='\xff\xff\xff\xff\xff\xfe\xfe\x00\xff\xff\xff\xff\xff\xff\xff\xff\xfe\xff\xff\xff'
        echo ":qemu-i386:M::$magic:$mask:/usr/bin/qemu-i386-static:F" | as_root tee $binfmt/register >/dev/null ||
            say "could not register the emulator for i386 programs"
    fi
}

build_preset() {
    say "building $1"
    cmake --preset "$1" >/dev/null
    cmake --build --preset "$1"
}

cleanup_actions=()
run_cleanup() {  # last started, first stopped
    local i
    for ((i = ${#cleanup_actions[@]} - 1; i >= 0; i--)); do eval "${cleanup_actions[i]}" || true; done
}
trap run_cleanup EXIT

# Starts an Xvfb on a free display and exports DISPLAY (its process id is in
# xvfb_pid). Its screens are the
# sizes given, 1024x768 when none is. With more than one, Xinerama joins them
# and RandR stays off, so that Wine lists each screen as a monitor (Xvfb puts
# every screen at 0, 0, so the sizes should differ).
start_xvfb() {
    local sizes=("${@:-1024x768}") arguments=() display=90 i
    for i in "${!sizes[@]}"; do arguments+=(-screen "$i" "${sizes[i]}x24"); done
    [ ${#sizes[@]} -gt 1 ] && arguments+=(+xinerama -extension RANDR)
    while [ -e "/tmp/.X11-unix/X$display" ] || [ -e "/tmp/.X$display-lock" ]; do
        display=$((display + 1))
    done
    Xvfb ":$display" "${arguments[@]}" -nolisten tcp >/dev/null 2>&1 &
    local pid=$!
    xvfb_pid=$pid
    cleanup_actions+=("kill $pid 2>/dev/null")
    for _ in $(seq 100); do
        [ -e "/tmp/.X11-unix/X$display" ] && break
        kill -0 "$pid" 2>/dev/null || { echo "Xvfb did not start" >&2; return 1; }
        sleep 0.1
    done
    export DISPLAY=":$display"
    say "Xvfb on $DISPLAY (${sizes[*]})"
}

# Makes the project's own Wine prefix once, then keeps a wineserver running for
# this script so that each Windows program starts quickly. Wine's services get
# no inherited output, so nothing waits on them. With "unmanaged", windows bypass
# the window manager: on a bare Xvfb, Wine would otherwise wait two seconds for
# one at every hidden or destroyed window. A second argument names another
# prefix in build/: a wineserver serves one display, so a test on a display of
# its own needs a prefix of its own.
start_wine() {
    local managed=Y
    [ "${1:-}" = unmanaged ] && managed=N
    export WINEPREFIX="$PWD/build/${2:-wineprefix}" WINEDEBUG=-all
    if [ ! -f "$WINEPREFIX/system.reg" ]; then
        say "creating the Wine prefix"
        mkdir -p "$WINEPREFIX"
        WINEDLLOVERRIDES="mscoree,mshtml=" wine wineboot -i </dev/null >/dev/null 2>&1
        wineserver -w
    fi
    # Wine's own fonts (the dialog font, the caption button glyphs) are found only
    # inside the prefix.
    cp -n /usr/share/wine/fonts/* "$WINEPREFIX/drive_c/windows/Fonts/" 2>/dev/null || true
    wineserver -p </dev/null >/dev/null 2>&1
    cleanup_actions+=("wineserver -k 2>/dev/null")
    wine wineboot </dev/null >/dev/null 2>&1
    wine reg add 'HKCU\Software\Wine\X11 Driver' /v Managed /d "$managed" /f </dev/null >/dev/null 2>&1
}
