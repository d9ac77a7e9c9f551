#!/usr/bin/env bash
# The suite's one entry point: install what is missing, build, make devices, test, run.
#   ./wren run          build, install the suite into your device, start the desktop
#   ./wren test         build and run every test, each in a fresh device under Xvfb
#   ./wren build        install what is missing and build only
#   ./wren shot F.png   a screenshot of the running device's screen
#   ./wren device       print the path of your device (a Wine prefix)
set -euo pipefail
ROOT="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)"
BUILD="${WREN_BUILD:-$ROOT/build}"
source "$ROOT/device/device.sh"
USER_DEVICE="${WREN_USER_DEVICE:-${XDG_DATA_HOME:-$HOME/.local/share}/wren/device}"

PACKAGES="wine wine64 wine32:i386 g++-mingw-w64-i686 libz-mingw-w64-dev mingw-w64-tools xvfb
  imagemagick zip unzip cmake ninja-build googletest python3 x11-utils"

as_root() {
    if [ "$(id -u)" = 0 ]; then "$@"; else sudo "$@"; fi
}

install_deps() {
    local missing=() p
    for p in $PACKAGES; do
        dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
    done
    [ ${#missing[@]} -eq 0 ] && return 0
    echo "wren: installing ${missing[*]}" >&2
    if ! dpkg --print-foreign-architectures | grep -qx i386; then
        as_root dpkg --add-architecture i386
    fi
    as_root apt-get update -qq
    as_root env DEBIAN_FRONTEND=noninteractive apt-get install -y -qq "${missing[@]}" >/dev/null
}

build() {
    install_deps
    wren_paths
    if [ ! -f "$BUILD/build.ninja" ]; then
        cmake -S "$ROOT" -B "$BUILD" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
            -DCMAKE_TOOLCHAIN_FILE="$ROOT/cmake/i686-mingw.cmake" \
            ${WREN_DIRS:+-DWREN_DIRS="$WREN_DIRS"} >/dev/null
    fi
    cmake --build "$BUILD" -- -j"$(nproc)"
}

run_tests() {
    build
    wren_make_pristine
    # Devices left behind by cases that were killed (time-outs) or kept on request.
    find "$WREN_CACHE/devices" -maxdepth 1 -name 'dev.*' -mmin +180 -exec rm -rf {} + 2>/dev/null || true
    local jobs
    jobs="$(nproc)"
    ctest --test-dir "$BUILD" -j"$jobs" --output-on-failure --timeout 300 "$@"
}

# The user's device lives outside the source tree, so its buttons, settings and files
# survive a rebuild; each run installs the freshly built suite into it.
user_device() {
    wren_make_pristine
    if [ ! -f "$USER_DEVICE/.ready" ]; then
        mkdir -p "$(dirname "$USER_DEVICE")"
        wren_copy_device "$USER_DEVICE"
    fi
    wren_install_suite "$USER_DEVICE" "$BUILD/stage/drive_c"
}

# The display the device draws on: the user's, or an Xvfb kept for later shots.
user_display() {
    if [ -n "${DISPLAY:-}" ]; then return 0; fi
    local state="$WREN_CACHE/xvfb-display"
    if [ -f "$state" ] && xdpyinfo -display "$(cat "$state")" >/dev/null 2>&1; then
        DISPLAY="$(cat "$state")"; export DISPLAY; return 0
    fi
    wren_start_xvfb
    echo "$DISPLAY" > "$state"
    echo "wren: no DISPLAY; the device draws on Xvfb $DISPLAY (see ./wren shot)" >&2
}

run_desktop() {
    build
    user_device
    user_display
    export WINEPREFIX="$USER_DEVICE"
    cd "$USER_DEVICE/drive_c"
    local prog='C:\Program Files\Marlin\Marlin.exe'
    [ -f "$USER_DEVICE/drive_c/Program Files/Marlin/Marlin.exe" ] || prog='C:\Program Files\Marlin\Hello.exe'
    echo "wren: starting $prog in $USER_DEVICE on $DISPLAY" >&2
    nohup wine "$prog" >/dev/null 2>&1 &
    echo "wren: started; ./wren shot screen.png takes a screenshot" >&2
}

shot() {
    local out="${1:?usage: ./wren shot FILE.png}"
    user_display
    export WINEPREFIX="$USER_DEVICE"
    local bmp="$USER_DEVICE/drive_c/shot.bmp"
    (cd "$USER_DEVICE/drive_c" && wine 'C:\windows\WrenShot.exe' 'C:\shot.bmp')
    convert "$bmp" "$out"
    rm -f "$bmp"
    echo "$out"
}

case "${1:-}" in
    run) run_desktop ;;
    test) shift; run_tests "$@" ;;
    build) build ;;
    shot) shift; shot "$@" ;;
    device) echo "$USER_DEVICE" ;;
    *) sed -n '2,7p' "$0" | sed 's/^# \{0,1\}//'; exit 2 ;;
esac
