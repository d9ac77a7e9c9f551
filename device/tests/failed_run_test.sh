#!/usr/bin/env bash
# ./wren run whose installation fails (here: a package description the cabinet installer
# refuses) answers the failure, and ./wren stop then still ends what it started in the device:
# the device's programs and the X server it started for them.
set -u
ROOT="$1"
BUILD="$2"
source "$ROOT/device/device.sh"
wren_make_pristine
TMP="$(mktemp -d)"
DEV="$TMP/device"
# Processes that ./wren run of this test started (they carry its state folder).
started_here() {
    local p
    for p in /proc/[0-9]*; do
        tr '\0' '\n' 2>/dev/null < "$p/environ" | grep -qx "$1" && echo "${p#/proc/}"
    done
}
cleanup() {
    (export WINEPREFIX="$DEV"; wren_boxed "$DEV" wineserver -k 2>/dev/null)
    local p
    for p in $(started_here "WREN_RUN_STATE=$TMP/run"); do [ "$p" != "$$" ] && kill "$p" 2>/dev/null; done
    rm -rf "$TMP"
}
trap cleanup EXIT
mkdir -p "$TMP/build"
cp -r "$BUILD/stage" "$TMP/build/stage"
echo "Refused=1" >> "$TMP/build/stage/Marlin.pkg"
export WREN_CACHE="$TMP/cache" WREN_PRISTINE_OVERRIDE="$WREN_PRISTINE" WREN_BUILD="$TMP/build"
export WREN_USER_DEVICE="$DEV" WREN_RUN_STATE="$TMP/run" WREN_NO_BUILD=1
unset DISPLAY WINEPREFIX
mkdir -p "$WREN_CACHE"
if "$ROOT/wren" run >"$TMP/run.log" 2>&1; then
    echo "a refused package was reported as installed"; cat "$TMP/run.log"; exit 1
fi
xvfb="$(cut -d" " -f1 "$TMP/run/xvfb.pid" 2>/dev/null)"
"$ROOT/wren" stop 2>/dev/null
# Ended processes take a moment to go.
for i in $(seq 1 50); do
    [ -z "$(started_here "WINEPREFIX=$DEV")" ] && ! { [ -n "$xvfb" ] && kill -0 "$xvfb" 2>/dev/null; } && break
    sleep 0.1
done
# Programs of the device: processes whose environment names it.
left="$(started_here "WINEPREFIX=$DEV" | tr '\n' ' ')"
rc=0
if [ -n "$left" ]; then echo "still running in the device after ./wren stop:$left"; rc=1; fi
if [ -z "$xvfb" ]; then
    echo "the X server started for the device was not noted for ./wren stop"; rc=1
elif kill -0 "$xvfb" 2>/dev/null; then
    echo "the X server started for the device still runs"; rc=1
fi
[ $rc -eq 0 ] && echo "passed"
exit $rc
