#!/usr/bin/env bash
# The device's own X screen, started with a file for its cookie, lets in the holders of the
# cookie alone, and the cookie never stands on a command line (which every user may read).
set -u
ROOT="$1"
source "$ROOT/device/device.sh"
TMP="$(mktemp -d)"
trap '[ -n "${WREN_XVFB_PID:-}" ] && kill "$WREN_XVFB_PID" 2>/dev/null; rm -rf "$TMP"' EXIT
# Every command line given to xauth, noted.
mkdir -p "$TMP/bin"
real="$(command -v xauth)"
printf '#!/bin/sh\necho "$*" >> "%s"\nexec "%s" "$@"\n' "$TMP/argv" "$real" > "$TMP/bin/xauth"
chmod +x "$TMP/bin/xauth"
PATH="$TMP/bin:$PATH" wren_start_xvfb "$TMP/auth"
rc=0
XAUTHORITY="$TMP/auth" xdpyinfo -display "$DISPLAY" >/dev/null 2>&1 \
    || { echo "the cookie's holder is refused"; rc=1; }
XAUTHORITY=/dev/null xdpyinfo -display "$DISPLAY" >/dev/null 2>&1 \
    && { echo "a client without the cookie is let in"; rc=1; }
[ -n "$(find "$TMP/auth" -perm /077)" ] && { echo "others may read the cookie"; rc=1; }
cookie="$(xauth -f "$TMP/auth" list "$DISPLAY" | awk '{print $3}')"
[ -n "$cookie" ] || { echo "no cookie for $DISPLAY"; rc=1; }
if [ -n "$cookie" ] && grep -q "$cookie" "$TMP/argv" 2>/dev/null; then
    echo "the cookie stood on xauth's command line"; rc=1
fi
[ $rc -eq 0 ] && echo "passed"
exit $rc
