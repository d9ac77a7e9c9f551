#!/usr/bin/env bash
# The test emulator takes its folders from where it lies, never from text pasted into it: run
# from a build folder whose name holds quotes, "$(" and backticks, it runs its program in a
# device and runs nothing of the name.
set -u
ROOT="$1"
BUILD="$2"
TMP="$(mktemp -d)"
trap 'rm -rf "$TMP"' EXIT
odd="$TMP/build \"q\" \$(touch $TMP/ran1) \`touch $TMP/ran2\` '"
mkdir -p "$odd"
ln -s "$ROOT/device/in-device" "$odd/in-device"
cp -r "$BUILD/stage" "$odd/stage"
out="$(WREN_SHARED_DISPLAY=1 "$odd/in-device" cmd /c echo device-ran 2>&1 | tr -d '\r')"
rc=0
case "$out" in *device-ran*) ;; *) echo "the program did not run: $out"; rc=1 ;; esac
for f in "$TMP/ran1" "$TMP/ran2"; do
    [ -e "$f" ] && { echo "the folder's name was run as code"; rc=1; }
done
[ $rc -eq 0 ] && echo "passed"
exit $rc
