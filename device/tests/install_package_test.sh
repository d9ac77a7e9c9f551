#!/usr/bin/env bash
# The device library's package installation under "set -e", as ./wren run calls it: when the
# cabinet installer fails, the call answers the failure and the installer's own message
# reaches the error output (it is not lost with the script's end).
set -eu
ROOT="$1"
BUILD="$2"
source "$ROOT/device/device.sh"
wren_make_pristine
TMP="$(mktemp -d)"
trap '(export WINEPREFIX="$TMP/device"; wren_boxed "$TMP/device" wineserver -k 2>/dev/null); rm -rf "$TMP"' EXIT
wren_copy_device "$TMP/device"
cp "$BUILD/stage/drive_c/windows/CabInstall.exe" "$TMP/device/drive_c/windows/"
rc=0
# A script of its own, so that "set -e" holds inside the call as it does in ./wren.
bash -c 'set -eu; source "$1/device/device.sh"; wren_install_package "$2" "$3"' _ "$ROOT" \
    "$TMP/device" "$TMP/missing.pkg" 2>"$TMP/err" || rc=$?
if [ "$rc" -eq 0 ]; then
    echo "a package that cannot be read was reported as installed"; exit 1
fi
if ! grep -q "CabInstall: cannot read the package description" "$TMP/err"; then
    echo "the installer's message was lost:"; cat "$TMP/err"; exit 1
fi
echo "passed"
