# Shell functions for making and running devices. A device is a Wine prefix whose C: drive is
# the handheld's file system; its screen is 240 x 320. Sourced by ./wren and device/in-device.

WREN_CACHE="${WREN_CACHE:-${XDG_CACHE_HOME:-$HOME/.cache}/wren}"

# The pristine device belongs to one Wine version; call this once Wine is installed.
wren_paths() {
    local version
    version="$(wine --version 2>/dev/null | tr -c 'A-Za-z0-9.\n' '_')"
    WREN_PRISTINE="${WREN_PRISTINE_OVERRIDE:-$WREN_CACHE/pristine-$version}"
}
export WINEDEBUG="${WINEDEBUG:--all}"
export WINEDLLOVERRIDES="${WINEDLLOVERRIDES:-mscoree,mshtml=}"

# The registry settings of a new device: no window manager quirks, no audio, no crash dialog,
# every program on one 240 x 320 desktop, and the device's own settings.
wren_device_reg() {
    cat <<'REG'
REGEDIT4

[HKEY_CURRENT_USER\Software\Wine\X11 Driver]
"Managed"="N"
"Decorated"="N"

[HKEY_CURRENT_USER\Software\Wine\Drivers]
"Audio"=""

[HKEY_CURRENT_USER\Software\Wine\WineDbg]
"ShowCrashDialog"=dword:00000000

[HKEY_CURRENT_USER\Software\Wine\Explorer]
"Desktop"="Wren"

[HKEY_CURRENT_USER\Software\Wine\Explorer\Desktops]
"Wren"="240x320"

[HKEY_LOCAL_MACHINE\Software\WrenDevice]
"PlatformVersion"="3.0"
"BatteryIdleTimeout"=dword:000000b4

[HKEY_CURRENT_USER\Software\Quillmoor\Marlin]
"szExePath"="\\Program Files\\Marlin\\"
REG
}

# Make the pristine device once per Wine version: boot a prefix, apply the settings, add the
# device's folders. Every other device is a copy of it.
wren_make_pristine() {
    wren_paths
    [ -f "$WREN_PRISTINE/.ready" ] && return 0
    mkdir -p "$WREN_CACHE"
    (
        flock 9
        [ -f "$WREN_PRISTINE/.ready" ] || wren_boot_pristine
    ) 9>"$WREN_CACHE/pristine.lock"
}

wren_boot_pristine() {
    local tmp="$WREN_PRISTINE.tmp.$$"
    rm -rf "$tmp"
    mkdir -p "$WREN_CACHE"
    echo "wren: making the pristine device (once) in $WREN_PRISTINE" >&2
    (
        export WINEPREFIX="$tmp"
        unset DISPLAY
        wineboot -i >/dev/null 2>&1
        wren_device_reg > "$tmp/drive_c/device.reg"
        (cd "$tmp/drive_c" && wine regedit /S 'C:\device.reg' >/dev/null 2>&1)
        rm -f "$tmp/drive_c/device.reg"
        wineserver -w
        local c="$tmp/drive_c"
        mkdir -p "$c/windows/StartUp" "$c/windows/Start Menu/Programs" "$c/My Documents" \
                 "$c/Program Files/Marlin" "$c/windows/Fonts"
        ln -sf /usr/share/wine/fonts/*.ttf "$c/windows/Fonts/" 2>/dev/null || true
    ) 9>&-
    touch "$tmp/.ready"
    rm -rf "$WREN_PRISTINE"
    mv "$tmp" "$WREN_PRISTINE"
}

# wren_copy_device DEST: a new device from the pristine one. The big system folders are hard
# links (Wine never writes them); every other file is a real copy, since the wine server
# rewrites the registry files in place.
wren_copy_device() {
    local dest="$1"
    if cp -al "$WREN_PRISTINE" "$dest" 2>/dev/null; then
        (cd "$dest" && find . \( -path ./drive_c/windows/system32 -o -path ./drive_c/windows/syswow64 \) \
            -prune -o -type f -print0 | xargs -0 -r -I{} cp --remove-destination "$WREN_PRISTINE/{}" "{}")
    else
        rm -rf "$dest"
        cp -a "$WREN_PRISTINE" "$dest"
    fi
}

# wren_install_suite DEVICE STAGE: copy the built suite onto the device's C: drive.
wren_install_suite() {
    local dev="$1" stage="$2"
    [ -d "$stage" ] && cp -r "$stage/." "$dev/drive_c/"
}

# wren_start_xvfb: start an X server with a 240 x 320 screen; sets DISPLAY and WREN_XVFB_PID.
wren_start_xvfb() {
    local fdfile
    fdfile="$(mktemp)"
    Xvfb -displayfd 3 -screen 0 240x320x16 -nolisten tcp -noreset 3>"$fdfile" >/dev/null 2>&1 &
    WREN_XVFB_PID=$!
    local i
    # A loaded machine can take seconds to start the server: wait up to 30 s for it.
    for i in $(seq 1 1500); do
        [ -s "$fdfile" ] && break
        sleep 0.02
    done
    DISPLAY=":$(head -n1 "$fdfile")"
    export DISPLAY
    rm -f "$fdfile"
}
