#!/usr/bin/env bash
# The suite's one entry point: install what is missing, build, make devices, test, run.
#   ./wren run          build, install the suite into your device, start the desktop
#   ./wren run --web    the same, the device's screen served to a browser on 127.0.0.1
#                       (--listen ADDRESS [--cert FILE [--key FILE]] serves it there, over TLS)
#   ./wren stop         end what ./wren run started
#   ./wren test         build and run every test, each in a fresh device under Xvfb
#   ./wren build        install what is missing and build only
#   ./wren shot F.png   a screenshot of the running device's screen
#   ./wren device       print the path of your device (a Wine prefix)
#   ./wren fuzz [T] [S] run the fuzz targets (or target T) of the byte formats, S seconds each
#   ./wren bench        measure the suite against its peers, each figure as a ratio
#   ./wren crash [OP] [N] end each writing operation (or OP) at N instants, check its data
set -euo pipefail
ROOT="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)"
BUILD="${WREN_BUILD:-$ROOT/build}"
source "$ROOT/device/device.sh"
source "$ROOT/native/native.sh"
USER_DEVICE="${WREN_USER_DEVICE:-${XDG_DATA_HOME:-$HOME/.local/share}/wren/device}"

PACKAGES="wine wine64 wine32:i386 g++-mingw-w64-i686 libz-mingw-w64-dev mingw-w64-tools xvfb
  imagemagick zip unzip cmake ninja-build googletest python3 x11-utils $NATIVE_PACKAGES"
# What the device in a browser needs (./wren run --web).
WEB_PACKAGES="x11vnc novnc websockify"

as_root() {
    if [ "$(id -u)" = 0 ]; then "$@"; else sudo "$@"; fi
}

install_deps() {
    local missing=() p
    for p in $PACKAGES ${WREN_EXTRA_PACKAGES:-}; do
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
    # The browser test drives Debian's Chromium through the device's web view.
    WREN_EXTRA_PACKAGES="$WEB_PACKAGES chromium nodejs"
    command -v npm >/dev/null || WREN_EXTRA_PACKAGES="$WREN_EXTRA_PACKAGES npm"
    build
    # The byte formats on the host first, under the sanitizers and their fuzzers.
    local native=0
    native_tests || native=1
    wren_make_pristine
    # Devices left behind by cases that were killed (time-outs) or kept on request.
    find "$WREN_CACHE/devices" -maxdepth 1 -name 'dev.*' -mmin +180 -exec rm -rf {} + 2>/dev/null || true
    local jobs
    jobs="$(nproc)"
    ctest --test-dir "$BUILD" -j"$jobs" --output-on-failure --timeout 300 "$@"
    [ "$native" = 0 ] || { echo "wren: the host build's tests failed (above)" >&2; return 1; }
}

# The user's device lives outside the source tree, so its buttons, settings and files
# survive a rebuild; each run installs the freshly built suite into it through the device's
# cabinet installer (an update removes the installed version first), whose setup library
# closes the running programs and starts the desktop. The device has a storage card, and the
# platform's task bar is up before the desktop starts.
user_device() {
    wren_make_pristine
    if [ ! -f "$USER_DEVICE/.ready" ]; then
        mkdir -p "$(dirname "$USER_DEVICE")"
        wren_copy_device "$USER_DEVICE"
    fi
    wren_close_host_doors "$USER_DEVICE"
    wren_add_card "$USER_DEVICE" wren-usercard || true
    wren_install_platform "$USER_DEVICE" "$BUILD/stage" "$BUILD/stage/Marlin.pkg"
    user_display
    # What ./wren stop ends is noted before anything starts in the device, so that it is ended
    # also after an installation that failed.
    [ -n "${WREN_XVFB_PID:-}" ] && note_pid "$WREN_XVFB_PID" "$(run_state)/xvfb.pid"
    echo "$USER_DEVICE" > "$(run_state)/prefix"
    echo "$DISPLAY" > "$(run_state)/display"
    user_box_start
    (export WINEPREFIX="$USER_DEVICE"; cd "$USER_DEVICE/drive_c" && start_platform_bar)
    wren_install_package "$USER_DEVICE" "$BUILD/stage/Marlin.pkg"
}

# The box that every program of the user's device runs in (the device's programs see only
# their own processes: a host process's /proc entry would lead to the host's root). Its first
# process only keeps it; every command on the device joins it (wren_boxed), and ./wren stop
# ends it, and with it everything in it. A running box of the device is kept.
user_box_start() {
    local state box="" sub i
    state="$(run_state)"
    [ -n "$(wren_keeper_of "$USER_DEVICE")" ] && return 0
    # A wine server of the device that runs outside the box (of an earlier run without one, or
    # of the device's preparation) would take the box's programs for others: it ends first.
    (export WINEPREFIX="$USER_DEVICE"; cd "$USER_DEVICE" && wren_boxed "$USER_DEVICE" wineserver -k) \
        >/dev/null 2>&1 || true
    (export WINEPREFIX="$USER_DEVICE"; cd "$USER_DEVICE" \
        && WREN_BOX_PROCESSES=1 exec_boxed_keeper) </dev/null >/dev/null 2>&1 &
    sub=$!
    for i in $(seq 1 100); do
        box="$(wren_namespace_first_below "$sub")"
        [ -n "$box" ] && break
        kill -0 "$sub" 2>/dev/null || break
        sleep 0.05
    done
    if [ -z "$box" ]; then
        echo "wren: the device's box did not start: its programs run in boxes of their own" >&2
        return 0
    fi
    note_pid "$box" "$state/keeper"
}

exec_boxed_keeper() {
    wren_boxed "$USER_DEVICE" sleep infinity
}

# The display the device draws on: the user's, or an Xvfb kept for later shots.
user_display() {
    if [ -n "${DISPLAY:-}" ]; then return 0; fi
    local state auth
    state="$(run_state)/xvfb-display" auth="$(run_state)/xvfb.auth"
    if [ -f "$state" ] && [ -f "$auth" ] \
        && XAUTHORITY="$auth" xdpyinfo -display "$(cat "$state")" >/dev/null 2>&1; then
        DISPLAY="$(cat "$state")" XAUTHORITY="$auth"; export DISPLAY XAUTHORITY; return 0
    fi
    # The device's own screen is the user's alone: its server asks for the cookie in the state.
    wren_start_xvfb "$auth"
    echo "$DISPLAY" > "$state"
    echo "wren: no DISPLAY; the device draws on Xvfb $DISPLAY (see ./wren shot)" >&2
}

run_desktop() {
    local web=""
    parse_run_options "$@"
    [ -z "${DISPLAY:-}" ] && web=1
    # The browser view serves a screen of the device's own, never the user's display.
    if [ -n "$web" ]; then
        WREN_EXTRA_PACKAGES="$WEB_PACKAGES"
        unset DISPLAY
    fi
    [ -n "${WREN_NO_BUILD:-}" ] || build
    WREN_XVFB_PID=""
    user_device
    export WINEPREFIX="$USER_DEVICE"
    cd "$USER_DEVICE/drive_c"
    # The installer has started the desktop; without one, the device's first program.
    if [ ! -f "$USER_DEVICE/drive_c/Program Files/Marlin/Marlin.exe" ]; then
        local prog='C:\Program Files\Marlin\Hello.exe'
        echo "wren: starting $prog in $USER_DEVICE on $DISPLAY" >&2
        wren_boxed "$USER_DEVICE" nohup wine "$prog" >/dev/null 2>&1 &
    fi
    echo "wren: installed and started in $USER_DEVICE on $DISPLAY; ./wren shot screen.png takes a screenshot, ./wren stop ends it" >&2
    if [ -n "$web" ]; then web_view_start; fi
}

# ./wren run [--web] [--listen ADDRESS] [--cert FILE [--key FILE]]: the browser view, served on
# the loopback address or, when asked, on the one address given instead; an address other
# than the loopback is served over TLS only, with the certificate given (a PEM file that holds
# the key too, or the key in --key) or one made for the run.
parse_run_options() {
    WEB_LISTEN="127.0.0.1" WEB_CERT="" WEB_KEY=""
    while [ $# -gt 0 ]; do
        case "$1" in
            --web) web=1 ;;
            --listen) shift; WEB_LISTEN="${1:?--listen needs an address}"; web=1 ;;
            --cert) shift; WEB_CERT="${1:?--cert needs a file}"; web=1 ;;
            --key) shift; WEB_KEY="${1:?--key needs a file}"; web=1 ;;
            *) echo "wren: unknown option $1" >&2; exit 2 ;;
        esac
        shift
    done
    WEB_LISTEN="${WEB_LISTEN#[}" WEB_LISTEN="${WEB_LISTEN%]}"
    if [ -n "$WEB_CERT" ] && [ ! -r "$WEB_CERT" ]; then
        echo "wren: cannot read the certificate $WEB_CERT" >&2; exit 2
    fi
    if [ -n "$WEB_KEY" ] && [ ! -r "$WEB_KEY" ]; then
        echo "wren: cannot read the key $WEB_KEY" >&2; exit 2
    fi
}

# Where ./wren run notes what it started, so that ./wren stop ends just that. Only the user
# may read it: it holds the browser view's password.
run_state() {
    local dir="${WREN_RUN_STATE:-$WREN_CACHE/run}"
    mkdir -p "$dir"
    chmod 700 "$dir"
    [ -O "$dir" ] || { echo "wren: $dir is not yours" >&2; exit 1; }
    echo "$dir"
}

# The platform's task bar with its notification area and input panel, up before the desktop
# starts (the desktop starts the tray-icon launcher, whose icon goes onto the bar).
start_platform_bar() {
    [ -f "$WINEPREFIX/drive_c/windows/taskbar.exe" ] || return 0
    wren_boxed "$WINEPREFIX" nohup wine 'C:\windows\taskbar.exe' >/dev/null 2>&1 &
    if [ -f "$WINEPREFIX/drive_c/windows/WrenFind.exe" ]; then
        wren_boxed "$WINEPREFIX" wine 'C:\windows\WrenFind.exe' HHTaskBar - 20 >/dev/null 2>&1 || true
    fi
}

# port_free HOST PORT: nothing answers there.
port_free() {
    ! (exec 3<>"/dev/tcp/$1/$2") 2>/dev/null
}

first_free_port() {
    local host="$1" p="$2"
    while ! port_free "$host" "$p"; do p=$((p + 1)); done
    echo "$p"
}

# is_loopback ADDRESS: the address is reached from this machine only.
is_loopback() {
    case "$1" in 127.* | ::1 | localhost) return 0 ;; *) return 1 ;; esac
}

# The address a client of the web server dials: a wildcard address is reached on the loopback.
dial_address() {
    case "$1" in 0.0.0.0) echo 127.0.0.1 ;; :: ) echo ::1 ;; *) echo "$1" ;; esac
}

# url_host ADDRESS: the address as it stands in a URL (an IPv6 address in brackets).
url_host() {
    case "$1" in *:*) echo "[$1]" ;; *) echo "$1" ;; esac
}

# web_view_tls STATE: the certificate and key files of the run (given or made for it) into
# WEB_CERT and WEB_KEY; the certificate's fingerprint is printed, so that the user can check
# it in the browser.
web_view_tls() {
    local state="$1" names="" a
    if [ -z "$WEB_CERT" ]; then
        # A wildcard address is reached by the machine's own addresses.
        names="IP:127.0.0.1"
        case "$WEB_LISTEN" in
            0.0.0.0 | ::) for a in $(hostname -I 2>/dev/null); do names="$names,IP:$a"; done ;;
            *[!0-9.:]*) names="$names,DNS:$WEB_LISTEN" ;;
            *) names="$names,IP:$WEB_LISTEN" ;;
        esac
        (umask 077; openssl req -x509 -newkey rsa:2048 -nodes -days 2 -subj "/CN=Wren device" \
            -addext "subjectAltName=$names" -keyout "$state/web.key" -out "$state/web.crt" \
            >/dev/null 2>&1) || { echo "wren: openssl could not make a certificate" >&2; exit 1; }
        WEB_CERT="$state/web.crt" WEB_KEY="$state/web.key"
        echo "wren: a certificate made for this run: $(openssl x509 -in "$WEB_CERT" -noout \
            -fingerprint -sha256)" >&2
    fi
    [ -n "$WEB_KEY" ] || WEB_KEY="$WEB_CERT"
}

# web_view_origins SCHEME PORT: the pages allowed to open the device's connection, the
# addresses the view is served on (a wildcard address: every address of this machine).
web_view_origins() {
    local scheme="$1" port="$2" a list=""
    case "$WEB_LISTEN" in
        0.0.0.0 | ::)
            for a in 127.0.0.1 $(hostname -I 2>/dev/null) $(hostname 2>/dev/null); do
                list="$list $scheme://$(url_host "$a"):$port"
            done ;;
        *) list="$scheme://$(url_host "$WEB_LISTEN"):$port" ;;
    esac
    echo "${list# }"
}

# The device's screen as a web page: x11vnc serves the X screen on the loopback only, with a
# password made afresh for each run; websockify serves noVNC and bridges it to the VNC server,
# for pages of the view's own address only (a page of another site that the user has open
# cannot connect). The password goes to noVNC in the address's fragment, which the browser
# never sends. The mouse is the stylus.
web_view_start() {
    local state vnc web scheme="http" dial origins host
    state="$(run_state)"
    web_view_stop_servers "$state"
    umask 077
    local password
    password="$(python3 -c 'import secrets; print(secrets.token_urlsafe(6))')"
    printf '%s\n' "$password" > "$state/vnc.pass"
    vnc="$(first_free_port 127.0.0.1 "${WREN_VNC_PORT:-5910}")"
    nohup x11vnc -display "$DISPLAY" -localhost -rfbport "$vnc" -passwdfile "$state/vnc.pass" \
        -forever -shared -quiet -o "$state/x11vnc.log" >/dev/null 2>&1 &
    note_pid $! "$state/x11vnc.pid"
    wait_listening "$(noted_pid "$state/x11vnc.pid")" 127.0.0.1 "$vnc" || {
        echo "wren: the VNC server did not start (see $state/x11vnc.log)" >&2; exit 1; }
    echo "$vnc" > "$state/vnc.port"
    dial="$(dial_address "$WEB_LISTEN")"
    local tls=()
    if ! is_loopback "$WEB_LISTEN"; then
        web_view_tls "$state"
        scheme="https"
        tls=(--cert "$WEB_CERT" --key "$WEB_KEY" --ssl-only)
    fi
    web="$(first_free_port "$dial" "${WREN_WEB_PORT:-6080}")"
    origins="$(web_view_origins "$scheme" "$web")"
    nohup websockify --web /usr/share/novnc "${tls[@]}" --auth-plugin ExpectOrigin \
        --auth-source "$origins" "$WEB_LISTEN:$web" "127.0.0.1:$vnc" \
        >"$state/websockify.log" 2>&1 &
    note_pid $! "$state/websockify.pid"
    wait_listening "$(noted_pid "$state/websockify.pid")" "$dial" "$web" || {
        echo "wren: the web server did not start (see $state/websockify.log)" >&2; exit 1; }
    echo "$web" > "$state/web.port"
    host="$(url_host "$WEB_LISTEN")"
    case "$WEB_LISTEN" in 0.0.0.0 | ::) host="$(url_host "$(hostname -I 2>/dev/null | cut -d' ' -f1)")" ;; esac
    if [ -z "$host" ] || [ "$host" = "[]" ]; then host="$(url_host "$dial")"; fi
    local url="$scheme://$host:$web/vnc.html?autoconnect=1&resize=off&reconnect=1#password=$password"
    echo "$url" > "$state/url"
    if ! is_loopback "$WEB_LISTEN"; then
        echo "wren: the device's screen and stylus are served on $WEB_LISTEN port $web to every" \
            "machine that can reach it, over TLS; the password in the address is the only key" >&2
    fi
    echo "wren: the device is at $url" >&2
    echo "$url"
}

# wait_listening PID HOST PORT: up to 10 s for the process to answer there (false when it
# ended or never answered: someone else's server on the port is not taken for it).
wait_listening() {
    local pid="$1" i
    for i in $(seq 1 100); do
        kill -0 "$pid" 2>/dev/null || return 1
        port_free "$2" "$3" || { kill -0 "$pid" 2>/dev/null; return; }
        sleep 0.1
    done
    return 1
}

# note_pid PID FILE: the process noted for ./wren stop, with its start.
note_pid() {
    echo "$1 $(wren_process_start "$1")" > "$2"
}

noted_pid() {
    local pid start
    read -r pid start < "$1" 2>/dev/null || true
    echo "${pid:-}"
}

# stop_pid_file FILE [SIGNAL]: the process noted there ended, when it is still the one noted (a note
# left behind by a run that ended otherwise may name a process that has its number since).
stop_pid_file() {
    local file="$1" pid="" start=""
    [ -f "$file" ] || return 0
    read -r pid start < "$file" 2>/dev/null || true
    case "$pid" in '' | *[!0-9]*) pid="" ;; esac
    if [ -n "$pid" ] && [ -n "$start" ] && [ "$(wren_process_start "$pid")" = "$start" ]; then
        kill -"${2:-TERM}" "$pid" 2>/dev/null || true
    fi
    rm -f "$file"
}

web_view_stop_servers() {
    stop_pid_file "$1/websockify.pid"
    stop_pid_file "$1/x11vnc.pid"
    rm -f "$1/url" "$1/vnc.pass" "$1/vnc.port" "$1/web.port" "$1/web.crt" "$1/web.key"
}

# ./wren stop: the browser view's servers, the device's programs (its wine server) and the
# Xvfb that ./wren run started for it.
stop_all() {
    wren_paths
    local state
    state="$(run_state)"
    web_view_stop_servers "$state"
    if [ -f "$state/prefix" ]; then
        local dev
        dev="$(cat "$state/prefix")"
        (export WINEPREFIX="$dev"; cd "$dev" && wren_boxed "$dev" wineserver -k 2>/dev/null) || true
        rm -f "$state/prefix" "$state/display"
    fi
    # The device's box; its first process heeds no other signal from outside the box.
    stop_pid_file "$state/keeper" KILL
    # The X server, when ./wren run started one for the device.
    if [ -f "$state/xvfb.pid" ]; then
        stop_pid_file "$state/xvfb.pid"
        rm -f "$state/xvfb-display" "$state/xvfb.auth"
    fi
    echo "wren: stopped" >&2
}

# The display the running device draws on, as ./wren run noted it (the browser view's own
# screen, not the user's display); without a running device, the one it would use.
device_display() {
    local state noted
    state="$(run_state)"
    if [ -f "$state/prefix" ] && [ -f "$state/display" ]; then
        noted="$(cat "$state/display")"
        # The Xvfb that ./wren run started lets in only holders of its cookie.
        if [ -f "$state/xvfb.auth" ] && [ "$noted" = "$(cat "$state/xvfb-display" 2>/dev/null)" ]; then
            XAUTHORITY="$state/xvfb.auth"; export XAUTHORITY
        fi
        if xdpyinfo -display "$noted" >/dev/null 2>&1; then
            DISPLAY="$noted"; export DISPLAY; return 0
        fi
    fi
    user_display
}

shot() {
    local out="${1:?usage: ./wren shot FILE.png}"
    device_display
    export WINEPREFIX="$USER_DEVICE"
    local bmp="$USER_DEVICE/drive_c/shot.bmp"
    (cd "$USER_DEVICE/drive_c" && wren_boxed "$USER_DEVICE" wine 'C:\windows\WrenShot.exe' 'C:\shot.bmp')
    convert "$bmp" "$out"
    rm -f "$bmp"
    echo "$out"
}

case "${1:-}" in
    run) shift; run_desktop "$@" ;;
    stop) stop_all ;;
    test) shift; run_tests "$@" ;;
    build) build ;;
    shot) shift; shot "$@" ;;
    device) echo "$USER_DEVICE" ;;
    fuzz) shift; install_deps; native_fuzz "$@" ;;
    bench) shift; build; wren_make_pristine; "$ROOT/bench/bench.sh" "$@" ;;
    crash) shift; build; "$ROOT/crash/crash.sh" "$ROOT" "$BUILD" "$@" ;;
    *) sed -n '2,12p' "$0" | sed 's/^# \{0,1\}//'; exit 2 ;;
esac
