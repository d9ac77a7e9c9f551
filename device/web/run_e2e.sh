#!/usr/bin/env bash
# The browser test: a device of its own (with its own state folder, so nothing of the user's
# running device is touched), served by ./wren run --web; doors.py knocks without the run's
# password and from a page of another site, and must be refused; e2e.mjs taps it in headless
# Chromium through the printed address (which hands noVNC the password); ./wren stop must end
# every server it started. Then the view served on a network address: over TLS only, with
# word of what it exposes, and as closed.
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
# The device's storage card is a folder of another volume: it goes with the device.
trap 'card="$(readlink "$TMP/device/drive_c/Storage Card" 2>/dev/null)"
      case "$(basename "${card:-x}")" in wren-usercard.*) wren_card_ours "$card" && rm -rf "$card" ;; esac
      rm -rf "$TMP"' EXIT
export WREN_CACHE="$TMP/cache" WREN_PRISTINE_OVERRIDE="$WREN_PRISTINE" WREN_BUILD="$BUILD"
export WREN_USER_DEVICE="$TMP/device" WREN_NO_BUILD=1
export WREN_WEB_PORT=$((7100 + RANDOM % 800)) WREN_VNC_PORT=$((8000 + RANDOM % 800))
unset DISPLAY
mkdir -p "$WREN_CACHE"
URL="$("$ROOT/wren" run --web 2>"$TMP/run.log" | tail -n 1)"
cat "$TMP/run.log"
case "$URL" in
    http://127.0.0.1:*'#password='?*) ;;
    *) echo "no loopback address with the run's password printed: $URL"; "$ROOT/wren" stop; exit 1 ;;
esac
STATE="$WREN_CACHE/run"
rc=0
python3 "$ROOT/device/web/doors.py" "$URL" "$(cat "$STATE/vnc.port")" || rc=1
# The device's own X screen lets in no client without its cookie (or anyone could watch the
# screen and type into it, past the password).
SCREEN="$(cat "$STATE/display" 2>/dev/null)"
if [ -z "$SCREEN" ] || XAUTHORITY=/dev/null xdpyinfo -display "$SCREEN" >/dev/null 2>&1; then
    echo "the device's screen ${SCREEN:-(not noted)} lets in a client without its cookie"; rc=1
fi
# A program of the device sees no host process: a host process's /proc entry would lead to
# the host's root (here this script's own).
(cd "$WREN_USER_DEVICE/drive_c" && export WINEPREFIX="$WREN_USER_DEVICE" && timeout 60 \
    bash -c 'source "$1/device/device.sh"; wren_boxed "$2" wine cmd /c type "$3"' _ "$ROOT" \
    "$WREN_USER_DEVICE" '\\?\unix\proc\'"$$"'\root\etc\hostname') >"$TMP/hole.log" 2>/dev/null \
    && grep -q . "$TMP/hole.log" && { echo "a device program read the host's root through /proc"; rc=1; }
# What the run notes (its password and cookie among it) is the user's alone.
for f in "$STATE" "$STATE/vnc.pass" "$STATE/url" "$STATE/x11vnc.log" "$STATE/websockify.log" \
    "$STATE/xvfb.auth"; do
    [ -e "$f" ] && [ -z "$(find "$f" -maxdepth 0 -perm /077)" ] \
        || { echo "others may read $f ($(stat -c %a "$f" 2>/dev/null))"; rc=1; }
done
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
(cd "$WREN_USER_DEVICE/drive_c" && export WINEPREFIX="$WREN_USER_DEVICE" && timeout 60 \
    bash -c 'source "$1/device/device.sh"; wren_boxed "$2" wine "C:\\windows\\WrenFind.exe" "$3" "$4" 45' \
    _ "$ROOT" "$WREN_USER_DEVICE" "$CLASS" "$TITLE") || { echo "no $TITLE window in the device"; rc=1; }
wait "$NODE" || { echo "the browser side failed"; rc=1; }
# A shot taken while the user has a display of their own is of the device's screen, the one
# the run noted (here the user's display is one that does not answer).
if DISPLAY=:7999 "$ROOT/wren" shot "$TMP/shot.png" >/dev/null 2>"$TMP/shot.log"; then
    colours="$(convert "$TMP/shot.png" -format %k info: 2>/dev/null)"
    size="$(identify -format %wx%h "$TMP/shot.png" 2>/dev/null)"
    [ "$size" = 240x320 ] && [ "${colours:-0}" -gt 8 ] \
        || { echo "the shot is not of the device's screen ($size, $colours colours)"; rc=1; }
else
    echo "./wren shot did not take the device's screen:"; cat "$TMP/shot.log"; rc=1
fi
PORT="${URL#http://127.0.0.1:}"
PORT="${PORT%%/*}"
"$ROOT/wren" stop 2>>"$TMP/run.log"
if (exec 3<>"/dev/tcp/127.0.0.1/$PORT") 2>/dev/null; then
    echo "the web server still listens after ./wren stop"; rc=1
fi
[ -n "${WREN_WEB_PICTURE:-}" ] && cp "$TMP/browser.png" "$WREN_WEB_PICTURE"

# Served on a network address of this machine: the address printed is https, the run says
# what it exposes, plain HTTP gets no page, and the doors stay closed as on the loopback.
ADDR="$(hostname -I 2>/dev/null | tr ' ' '\n' | grep -v '^127\.' | grep -v ':' | head -n 1)"
if [ -n "$ADDR" ]; then
    URL="$("$ROOT/wren" run --web --listen "$ADDR" 2>"$TMP/run-tls.log" | tail -n 1)"
    case "$URL" in
        "https://$ADDR:"*'#password='?*) ;;
        *) echo "no https address with the run's password printed: $URL"; cat "$TMP/run-tls.log"; rc=1 ;;
    esac
    grep -q "to every machine that can reach it" "$TMP/run-tls.log" \
        || { echo "the run did not say what it exposes"; rc=1; }
    PORT="${URL#https://$ADDR:}"
    PORT="${PORT%%/*}"
    if [ -n "$PORT" ] && [ -f "$STATE/web.crt" ]; then
        python3 "$ROOT/device/web/doors.py" "$URL" "$(cat "$STATE/vnc.port")" "$STATE/web.crt" || rc=1
        reply="$(exec 3<>"/dev/tcp/$ADDR/$PORT" && printf 'GET /vnc.html HTTP/1.0\r\n\r\n' >&3 \
            && timeout 5 head -c 5 <&3 2>/dev/null)" 2>/dev/null || true
        [ "$reply" = "HTTP/" ] && { echo "the network address serves plain HTTP"; rc=1; }
    else
        echo "no certificate for the network address"; rc=1
    fi
    "$ROOT/wren" stop 2>>"$TMP/run-tls.log"
    if [ -n "$PORT" ] && (exec 3<>"/dev/tcp/$ADDR/$PORT") 2>/dev/null; then
        echo "the web server still listens on $ADDR after ./wren stop"; rc=1
    fi
fi
[ $rc -eq 0 ] && echo "tapped $ITEM in the browser: $TITLE opened"
exit $rc
