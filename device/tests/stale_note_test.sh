#!/usr/bin/env bash
# ./wren stop ends only what ./wren run started: a note left behind by an earlier run (the
# process ended since, and its number may now be another's) names a process of someone else,
# which must outlive the stop, in every form the note may take.
set -u
ROOT="$1"
TMP="$(mktemp -d)"
sleep 300 &
STRANGER=$!
trap 'kill "$STRANGER" 2>/dev/null; rm -rf "$TMP"' EXIT
export WREN_CACHE="$TMP/cache" WREN_RUN_STATE="$TMP/run" WREN_USER_DEVICE="$TMP/device"
rc=0
# The stranger's number alone, and with the start of a process that is gone.
for note in "$STRANGER" "$STRANGER 1"; do
    for file in xvfb.pid x11vnc.pid websockify.pid; do
        mkdir -p "$TMP/run"
        echo "$note" > "$TMP/run/$file"
        "$ROOT/wren" stop 2>/dev/null
        if ! kill -0 "$STRANGER" 2>/dev/null; then
            echo "./wren stop ended a process it did not start (note \"$note\" in $file)"
            exit 1
        fi
        [ -e "$TMP/run/$file" ] && { echo "./wren stop kept the stale note $file"; rc=1; }
    done
done
[ $rc -eq 0 ] && echo "passed"
exit $rc
