#!/usr/bin/env bash
# The browser test: a device of its own (with its own state folder, so nothing of the user's
# running device is touched), served by ./wren run --web; e2e.mjs taps it in headless
# Chromium; ./wren stop must end every server it started.
set -u
ROOT="$1"
BUILD="$2"
command -v chromium >/dev/null && command -v node >/dev/null && command -v websockify >/dev/null \
    && command -v x11vnc >/dev/null || { echo "skipped: chromium, node, x11vnc or websockify missing"; exit 77; }
MODULES="$BUILD/web-e2e"
if [ ! -d "$MODULES/node_modules/playwright-core" ]; then
    mkdir -p "$MODULES"
    npm install --silent --no-audit --no-fund --prefix "$MODULES" playwright-core@1.49.1 >/dev/null 2>&1 \
        || { echo "skipped: playwright-core could not be installed"; exit 77; }
fi
source "$ROOT/device/device.sh"
wren_paths
TMP="$(mktemp -d)"
trap 'rm -rf "$TMP"' EXIT
export WREN_CACHE="$TMP/cache" WREN_PRISTINE_OVERRIDE="$WREN_PRISTINE" WREN_BUILD="$BUILD"
export WREN_USER_DEVICE="$TMP/device" WREN_NO_BUILD=1
export WREN_WEB_PORT=$((7100 + RANDOM % 800)) WREN_VNC_PORT=$((8000 + RANDOM % 800))
unset DISPLAY
mkdir -p "$WREN_CACHE"
URL="$("$ROOT/wren" run --web 2>"$TMP/run.log" | tail -n 1)"
cat "$TMP/run.log"
case "$URL" in
    http://127.0.0.1:*) ;;
    *) echo "no loopback address printed: $URL"; "$ROOT/wren" stop; exit 1 ;;
esac
# The item to tap: Explorer when it is part of the build, else the Clock.
STAGE="$BUILD/stage/drive_c/Program Files/Marlin"
if [ -f "$STAGE/Explorer.exe" ]; then
    ITEM=Explorer; CLASS=MrlExplorer; TITLE="Wren Explorer"
else
    ITEM=Clock; CLASS=MrlDialwatch; TITLE="Wren Dialwatch"
fi
NODE_PATH="$MODULES/node_modules" node "$ROOT/device/web/e2e.mjs" "$URL" "$ITEM" \
    "$TMP/browser.png" &
NODE=$!
rc=0
(cd "$WREN_USER_DEVICE/drive_c" && WINEPREFIX="$WREN_USER_DEVICE" timeout 60 \
    wine 'C:\windows\WrenFind.exe' "$CLASS" "$TITLE" 45) || { echo "no $TITLE window in the device"; rc=1; }
wait "$NODE" || { echo "the browser side failed"; rc=1; }
PORT="${URL#http://127.0.0.1:}"
PORT="${PORT%%/*}"
"$ROOT/wren" stop 2>>"$TMP/run.log"
if (exec 3<>"/dev/tcp/127.0.0.1/$PORT") 2>/dev/null; then
    echo "the web server still listens after ./wren stop"; rc=1
fi
[ -n "${WREN_WEB_PICTURE:-}" ] && cp "$TMP/browser.png" "$WREN_WEB_PICTURE"
[ $rc -eq 0 ] && echo "tapped $ITEM in the browser: $TITLE opened"
exit $rc
