# Common set-up for run.sh and test.sh; source it from the repository root.
# Installs what is missing, builds presets, and provides Xvfb and a Wine prefix
# that stop again when the calling script ends.

packages=(
    cmake ninja-build g++ clang clang-format-14 libclang-rt-14-dev
    libgtest-dev googletest libbenchmark-dev zlib1g-dev golly
    g++-mingw-w64-i686-posix g++-mingw-w64-x86-64-posix mingw-w64-tools libz-mingw-w64-dev
    libfreetype-dev fonts-dejavu-core
    wine wine64 fonts-wine xvfb xauth libgl1-mesa-dri imagemagick icoutils libxml2-utils
    wixl msitools zip unzip
)

say() { echo "== $*" >&2; }

# 64-bit programs start with Wine's 64-bit loader itself: where wine32 is
# installed too, Debian's "wine" command tries the 32-bit loader first, and
# 64-bit programs started that way fail.
export WINELOADER=/usr/lib/wine/wine64
wine() { "$WINELOADER" "$@"; }

as_root() {
    if [ "$(id -u)" -eq 0 ]; then "$@"; else sudo "$@"; fi
}

ensure_packages() {
    local missing=()
    for package in "${packages[@]}"; do
        dpkg-query -W -f='${Status}' "$package" 2>/dev/null | grep -q 'install ok installed' ||
            missing+=("$package")
    done
    [ ${#missing[@]} -eq 0 ] && return 0
    say "installing ${missing[*]}"
    as_root env DEBIAN_FRONTEND=noninteractive apt-get update -qq >/dev/null
    as_root env DEBIAN_FRONTEND=noninteractive apt-get install -y -qq --no-install-recommends \
        "${missing[@]}" >/dev/null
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

# Starts an Xvfb on a free display and exports DISPLAY. Its screens are the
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
