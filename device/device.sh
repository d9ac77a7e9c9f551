# Shell functions for making and running devices. A device is a Wine prefix whose C: drive is
# the handheld's file system; its screen is 240 x 320. Sourced by ./wren and device/in-device.

WREN_CACHE="${WREN_CACHE:-${XDG_CACHE_HOME:-$HOME/.cache}/wren}"
WREN_DEVICE_LIB="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)"

# The pristine device belongs to one Wine version; call this once Wine is installed.
wren_paths() {
    local version
    version="$(wine --version 2>/dev/null | tr -c 'A-Za-z0-9.\n' '_')"
    # The recipe number changes whenever what a pristine device holds changes.
    WREN_PRISTINE="${WREN_PRISTINE_OVERRIDE:-$WREN_CACHE/pristine-$version-r3}"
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

# The handheld platform's own look, as the themes applet reads and writes it: the colour
# table "SysColor" (27 colours in the platform's order, taken from the colours the desktop
# platform starts with, listed in the device's user.reg given as $1), the scroll-bar,
# title-bar and button metrics, the wallpaper and the sound scheme.
wren_platform_reg() {
    local names="Scrollbar Background ActiveTitle InactiveTitle Menu Window WindowFrame MenuText
        WindowText TitleText ActiveBorder InactiveBorder AppWorkSpace Hilight HilightText
        ButtonFace ButtonShadow GrayText ButtonText InactiveTitleText ButtonHilight
        ButtonDkShadow ButtonLight InfoText InfoWindow ButtonFace WindowText"
    local colours
    colours="$(awk -v names="$names" '
        /^\[/ { inside = index($0, "[Control Panel\\\\Colors]") == 1; next }
        inside && /^"/ {
            split($0, kv, "\"=\""); name = substr(kv[1], 2); value = kv[2]
            sub(/"$/, "", value); colour[name] = value
        }
        END {
            count = split(names, list, " "); out = ""
            for (i = 1; i <= count; i++) {
                split(colour[list[i]], c, " ")
                out = out sprintf("%s%02x,%02x,%02x,00", i > 1 ? "," : "", c[1], c[2], c[3])
            }
            print out
        }' "$1")"
    cat <<REG
REGEDIT4

[HKEY_LOCAL_MACHINE\SYSTEM\GWE]
"SysColor"=hex:$colours
"cyVScr"=dword:00000014
"cxVScr"=dword:0000000e
"cyHScr"=dword:0000000e
"cxHScr"=dword:00000014

[HKEY_LOCAL_MACHINE\SYSTEM\GWE\Menu]
"BarRMrg"=dword:00000006
"BarLMrg"=dword:00000006
"BarTMrg"=dword:00000002

[HKEY_LOCAL_MACHINE\SYSTEM\GWE\Button]
"FontWeight"=dword:000002bc

[HKEY_CURRENT_USER\ControlPanel\Desktop]
"wallpaper"=""
"tile"=dword:00000000

[HKEY_LOCAL_MACHINE\Snd\Event]
".Scheme"="Default"
"Default"=hex(7):00,00

[HKEY_LOCAL_MACHINE\Snd\Scheme]
"Default"="Default"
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
        wren_platform_reg "$tmp/user.reg" > "$tmp/drive_c/platform.reg"
        (cd "$tmp/drive_c" && wine regedit /S 'C:\platform.reg' >/dev/null 2>&1)
        rm -f "$tmp/drive_c/platform.reg"
        wineserver -w
        wren_close_host_doors "$tmp"
        wren_move_wine_folders "$tmp"
        local c="$tmp/drive_c"
        mkdir -p "$c/windows/StartUp" "$c/windows/Start Menu/Programs" "$c/My Documents" \
                 "$c/Program Files/Marlin" "$c/windows/Fonts"
        ln -sf /usr/share/wine/fonts/*.ttf "$c/windows/Fonts/" 2>/dev/null || true
    ) 9>&-
    touch "$tmp/.ready"
    rm -rf "$WREN_PRISTINE"
    mv "$tmp" "$WREN_PRISTINE"
}

# wren_close_host_doors DEVICE: the device reaches no host folder. Every drive letter but C:
# goes (a new prefix maps Z: to the host's root), and so do the links of the user's profile
# folders (Desktop, Documents and the like lead to the host user's home); real folders take
# their place. Links into the device itself, the fonts' links and the storage card stay.
wren_close_host_doors() {
    local dev="$1" entry target
    for entry in "$dev"/dosdevices/?: "$dev"/dosdevices/?::; do
        [ -L "$entry" ] || continue
        [ "$(basename "$entry")" = "c:" ] && continue
        rm -f "$entry"
    done
    while IFS= read -r -d '' entry; do
        target="$(readlink -f "$entry" 2>/dev/null)" || target=""
        case "$entry" in "$dev/drive_c/windows/Fonts/"* | "$dev/drive_c/Storage Card") continue ;; esac
        case "$target" in "$(cd "$dev" && pwd -P)"/*) continue ;; esac
        rm -f "$entry"
        mkdir -p "$entry"
    done < <(find "$dev/drive_c" -type l -print0)
}

# wren_move_wine_folders DEVICE: the device's root holds what a handheld's does ("My
# Documents", "Program Files", "Windows" and the suite's folders): the desktop platform's own
# folders (the user profiles, ProgramData, the 32-bit Program Files) move into "\Windows", and
# the registry (the wine server stopped) follows them.
wren_move_wine_folders() {
    local dev="$1" c="$1/drive_c"
    [ -d "$c/users" ] && mv "$c/users" "$c/windows/Profiles"
    [ -d "$c/ProgramData" ] && mv "$c/ProgramData" "$c/windows/ProgramData"
    [ -d "$c/Program Files (x86)" ] && mv "$c/Program Files (x86)" "$c/windows/Program Files (x86)"
    sed -i -e 's/C:\\\\users\\\\/C:\\\\windows\\\\Profiles\\\\/g' \
        -e 's/C:\\\\users"/C:\\\\windows\\\\Profiles"/g' \
        -e 's/%SystemDrive%\\\\users/%SystemRoot%\\\\Profiles/g' \
        -e 's/C:\\\\ProgramData/C:\\\\windows\\\\ProgramData/g' \
        -e 's/%SystemDrive%\\\\ProgramData/%SystemRoot%\\\\ProgramData/g' \
        -e 's/C:\\\\Program Files (x86)/C:\\\\windows\\\\Program Files (x86)/g' \
        "$dev"/*.reg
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

# wren_boxed DEVICE COMMAND...: runs COMMAND (a Wine command, in the current folder, one of
# the device's) in a mount name space whose root holds only the system's folders, read-only,
# and the device (device/box.sh): Wine names any host path through its "\\?\unix\" name
# space, which no drive letter closes. Every command on a device (wine, wineserver) goes
# through here, so that all of them find the device's wine server in the box's /tmp. The user
# becomes root of a user name space of their own when they are not root already. Where the
# system gives no such name space, COMMAND runs in the open, with a warning. With
# WREN_BOX_PROCESSES set, the box also has processes of its own, and everything started in it
# ends with COMMAND.
# wren_process_start PID: when the process started (in clock ticks after boot), empty when it is
# gone; with the number it tells a process from a later one that was given the same number.
wren_process_start() {
    local stat
    stat="$(cat "/proc/$1/stat" 2>/dev/null)" || return 0
    # The name in parentheses may hold blanks and parentheses: the fields after its last ")".
    stat="${stat##*) }"
    set -- $stat
    echo "${20:-}"
}

# wren_namespace_first_below PID: the first process of a process name space begun below
# PID (empty while there is none).
wren_namespace_first_below() {
    local queue=("$1") p kids
    while [ ${#queue[@]} -gt 0 ]; do
        p="${queue[0]}" queue=("${queue[@]:1}")
        if [ "$p" != "$1" ] && [ "$(awk '/^NSpid:/ { print NF " " $NF }' "/proc/$p/status" \
            2>/dev/null)" = "3 1" ]; then
            echo "$p"; return 0
        fi
        kids="$(cat /proc/"$p"/task/*/children 2>/dev/null)"
        for k in $kids; do queue+=("$k"); done
    done
}

# wren_keeper_of DEVICE: the first process of the lasting box that ./wren run started for the
# user's device, while it runs (empty otherwise: test devices have none).
wren_keeper_of() {
    local state="${WREN_RUN_STATE:-$WREN_CACHE/run}" pid="" start=""
    [ -f "$state/keeper" ] && [ "$(cat "$state/prefix" 2>/dev/null)" = "$1" ] || return 0
    read -r pid start < "$state/keeper" 2>/dev/null || true
    case "$pid" in '' | *[!0-9]*) return 0 ;; esac
    [ -n "$start" ] && [ "$(wren_process_start "$pid")" = "$start" ] && echo "$pid"
}

wren_boxed() {
    local dev="$1" box="$WREN_CACHE/box" how=(--mount) keeper
    shift
    keeper="$(wren_keeper_of "$dev")"
    if [ -n "$keeper" ]; then
        local join=(-t "$keeper" -m -p -r -w)
        [ "$(id -u)" = 0 ] || join+=(-U --preserve-credentials)
        nsenter "${join[@]}" /bin/sh -c 'cd "$1" 2>/dev/null || cd "$2" || exit 1; shift 2; exec "$@"' \
            box "$PWD" "$dev" "$@"
        return
    fi
    [ "$(id -u)" = 0 ] || how=(--map-root-user --mount)
    # A box of processes of its own: its /proc shows them alone (a host process's /proc entry
    # leads to the host's root), and they all end with the box's first process.
    [ -n "${WREN_BOX_PROCESSES:-}" ] && how+=(--pid --fork --mount-proc)
    if [ -z "${WREN_BOX_CHECKED:-}" ]; then
        WREN_BOX_CHECKED=1
        if unshare "${how[@]}" true 2>/dev/null; then WREN_BOX=1; else WREN_BOX=""; fi
        export WREN_BOX_CHECKED WREN_BOX
        [ -n "$WREN_BOX" ] || echo "wren: no mount name space here: the device's programs can" \
            "reach the host's files through Wine's host paths" >&2
    fi
    if [ -z "$WREN_BOX" ]; then "$@"; return; fi
    mkdir -p "$box"
    WREN_BOX_ROOT="$box" WREN_BOX_USER="$(id -un)" unshare "${how[@]}" \
        bash "$WREN_DEVICE_LIB/box.sh" "$dev" "$PWD" "$@"
}

# wren_install_suite DEVICE STAGE: copy the built suite onto the device's C: drive.
wren_install_suite() {
    local dev="$1" stage="$2"
    [ -d "$stage" ] && cp -r "$stage/." "$dev/drive_c/"
}

# wren_package_files STAGE DESCRIPTION: the stage's files (relative to STAGE) that the package
# description takes, one a line.
wren_package_files() {
    local stage="$1" pkg="$2" line pattern
    while IFS= read -r line; do
        line="${line%$'\r'}"
        case "$line" in InstallDirFiles=* | WindowsFiles=*) ;; *) continue ;; esac
        pattern="${line#*=}"
        pattern="${pattern//\\//}"
        (
            cd "$stage" || exit 0
            shopt -s nullglob nocaseglob
            IFS=$'\n'
            for m in $pattern; do [ -e "$m" ] && find "$m" -type f; done
        )
    done < "$pkg"
}

# wren_copy_if_changed FROM TO: a changed file is replaced by a new one, never rewritten in
# place, so a program that runs from the old one keeps it.
wren_copy_if_changed() {
    cmp -s "$1" "$2" 2>/dev/null && return 0
    mkdir -p "$(dirname "$2")"
    cp -p "$1" "$2.wren-new" && mv -f "$2.wren-new" "$2"
}

# wren_install_platform DEVICE STAGE DESCRIPTION: the platform's pieces of the stage (all that
# the package does not take) onto the device's C: drive.
wren_install_platform() {
    local dev="$1" stage="$2" pkg="$3" rel
    local -A taken=()
    while IFS= read -r rel; do taken["$rel"]=1; done < <(wren_package_files "$stage" "$pkg")
    while IFS= read -r rel; do
        [ -n "${taken[$rel]:-}" ] && continue
        wren_copy_if_changed "$stage/$rel" "$dev/$rel"
    done < <(cd "$stage" && find drive_c -type f)
}

# wren_install_package DEVICE DESCRIPTION: installs (or updates) the package through the
# device's cabinet installer, which calls the package's setup library. The device's display
# must be set: the setup library starts the desktop.
wren_install_package() {
    local dev="$1" pkg="$2" log rc=0 copy
    log="$(mktemp)"
    copy="$(mktemp -d "$dev/drive_c/windows/temp/wren-package.XXXXXX")" || return 1
    wren_copy_package "$pkg" "$copy"
    # The answer is taken here even under "set -e", so that the installer's message is shown.
    (
        export WINEPREFIX="$dev"
        cd "$dev/drive_c" && wren_boxed "$dev" wine 'C:\windows\CabInstall.exe' /install \
            "C:\windows\temp\\$(basename "$copy")\\$(basename "$pkg")"
    ) </dev/null >"$log" 2>&1 || rc=$?
    if [ $rc -ne 0 ]; then cat "$log" >&2; fi
    rm -f "$log"
    rm -rf "$copy"
    return $rc
}

# wren_copy_package DESCRIPTION FOLDER: the package (its description, its setup library and
# the files it takes) copied into a folder of the device, which reaches no host folder.
wren_copy_package() {
    local pkg="$1" to="$2" stage rel setup
    [ -f "$pkg" ] || return 0
    stage="$(dirname "$pkg")"
    cp "$pkg" "$to/"
    setup="$(sed -n 's/^Setup=//p' "$pkg" | tr -d '\r' | tr '\\' / | head -n1)"
    while IFS= read -r rel; do
        [ -n "$rel" ] && [ -f "$stage/$rel" ] || continue
        mkdir -p "$to/$(dirname "$rel")"
        cp -p "$stage/$rel" "$to/$rel"
    done < <(wren_package_files "$stage" "$pkg" || true; echo "$setup")
}

# wren_remove_package DEVICE NAME: removes an installed package through the cabinet installer.
wren_remove_package() {
    (
        export WINEPREFIX="$1"
        cd "$1/drive_c" && wren_boxed "$1" wine 'C:\windows\CabInstall.exe' /remove "$2"
    ) </dev/null
}

# The storage card: the device's folder "\Storage Card" is a link to a folder of another file
# system (a tmpfs such as /dev/shm), so the device sees a volume of its own size there, as a
# card. Any user can make one; nothing is mounted. Test devices get a card of their own when
# WREN_STORAGE_CARD is set; the user's device always has one.
wren_card_volume() {
    local dev="$1" d here
    here="$(stat -f -c '%b:%S' "$dev" 2>/dev/null)" || return 1
    for d in /dev/shm "/run/user/$(id -u)" /tmp; do
        [ -d "$d" ] && [ -w "$d" ] || continue
        [ "$(stat -f -c '%b:%S' "$d" 2>/dev/null)" != "$here" ] && { echo "$d"; return 0; }
    done
    return 1
}

# wren_card_ours DIR: DIR is a real folder of this user that no other user may write to (a
# folder of a shared volume that someone else made first is never taken as the card).
wren_card_ours() {
    [ -d "$1" ] && [ ! -L "$1" ] && [ -O "$1" ] && [ -z "$(find "$1" -maxdepth 0 -perm /022)" ]
}

# wren_add_card DEVICE [PREFIX]: links "\Storage Card" to a new folder of another volume, made
# with a fresh name that begins with PREFIX ("wren-card" by default). A link that still leads
# to a folder of the user's own is kept.
wren_add_card() {
    local dev="$1" prefix="${2:-wren-card}" link="$1/drive_c/Storage Card" vol card
    if [ -L "$link" ] && wren_card_ours "$(readlink "$link")"; then return 0; fi
    vol="$(wren_card_volume "$dev")" || { echo "wren: no other volume for a storage card" >&2; return 1; }
    # Cards of test devices that were killed before they could remove them.
    find "$vol" -maxdepth 1 -name 'wren-card.*' -user "$(id -u)" -mmin +180 \
        -exec rm -rf {} + 2>/dev/null
    card="$(mktemp -d "$vol/$prefix.XXXXXX")" || return 1
    rm -f "$link"
    ln -s "$card" "$link"
}

# wren_remove_card DEVICE: the card's folder goes with the device.
wren_remove_card() {
    local link="$1/drive_c/Storage Card" card
    [ -L "$link" ] || return 0
    card="$(readlink "$link")"
    case "$(basename "$card")" in wren-card.*) wren_card_ours "$card" && rm -rf "$card" ;; esac
    rm -f "$link"
}

# wren_start_xvfb [AUTHORITY]: start an X server with a 240 x 320 screen; sets DISPLAY and
# WREN_XVFB_PID. With AUTHORITY (a file of the user's own), the server lets in only clients
# that show the cookie made for it there (another user of the machine then can neither watch
# the screen nor type into it), and XAUTHORITY names the file.
wren_start_xvfb() {
    local fdfile auth=() cookie=""
    fdfile="$(mktemp)"
    if [ -n "${1:-}" ]; then
        cookie="$(mcookie)"
        # The cookie goes to xauth on its input: a command line is there for all to read.
        (umask 077; rm -f "$1"; : > "$1"
            echo "add :0 MIT-MAGIC-COOKIE-1 $cookie" | xauth -q -f "$1" source -)
        auth=(-auth "$1")
    fi
    Xvfb -displayfd 3 -screen 0 240x320x16 -nolisten tcp -noreset "${auth[@]}" 3>"$fdfile" \
        >/dev/null 2>&1 &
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
    if [ -n "$cookie" ]; then
        echo "add $DISPLAY MIT-MAGIC-COOKIE-1 $cookie" | xauth -q -f "$1" source -
        XAUTHORITY="$1"
        export XAUTHORITY
    fi
}
