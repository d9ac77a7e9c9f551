#!/usr/bin/env bash
# The device's view of the host, run inside a mount name space of its own (see wren_boxed in
# device.sh): a new root that holds only what Wine needs to run, and the device itself. Wine
# can name any host path (its "\\?\unix\" name space), so the host's files are kept out of
# sight here, not merely off the drive letters: no home folder, no checkout or build, no other
# device; the system folders are read-only.
#   box.sh DEVICE FOLDER COMMAND [ARGUMENTS...]
# runs COMMAND in FOLDER (a folder of the device; the device's own folder when FOLDER is not
# one of it).
set -eu
dev="$1" cwd="$2"
shift 2
mount --make-rprivate /
new="$WREN_BOX_ROOT"
mount -t tmpfs -o mode=755 wren-box "$new"

# bind FROM TO [ro]: FROM seen at TO inside the box.
bind() {
    if [ -d "$1" ]; then mkdir -p "$2"; else mkdir -p "$(dirname "$2")"; : > "$2"; fi
    mount --rbind "$1" "$2"
    if [ "${3:-}" = ro ]; then mount -o remount,bind,ro "$2" 2>/dev/null || true; fi
}

for d in /usr /bin /sbin /lib /lib32 /lib64 /libx32; do
    if [ -L "$d" ]; then
        cp -P "$d" "$new$d"
    elif [ -d "$d" ]; then
        bind "$d" "$new$d" ro
    fi
done
for d in /var/lib /var/cache; do [ -d "$d" ] && bind "$d" "$new$d" ro; done
# Of /etc, what programs need to start, find their libraries and fonts and tell the time; no
# keys, no host names, and of the accounts the user's alone (Wine names the user's profile
# folder after it), as the box's own number.
mkdir -p "$new/etc"
name="${WREN_BOX_USER:-wren}"
case "$name" in *[!A-Za-z0-9._-]*) name=wren ;; esac
printf '%s:x:%s:%s::/nonexistent:/bin/sh\n' "$name" "$(id -u)" "$(id -g)" > "$new/etc/passwd"
printf '%s:x:%s:\n' "$name" "$(id -g)" > "$new/etc/group"
for f in ld.so.cache ld.so.conf ld.so.conf.d nsswitch.conf localtime timezone fonts alternatives \
    locale.alias; do
    [ -e "/etc/$f" ] && bind "$(readlink -f "/etc/$f")" "$new/etc/$f" ro
done
bind /dev "$new/dev"
bind /proc "$new/proc"
bind /sys "$new/sys" ro
# Shared memory: a volume of the box's own. The device's storage card (a folder of another
# volume) is bound in at its place below, when the link (which the device could change) leads
# to a card folder of the user's own right in one of the volumes cards are made on.
mount -t tmpfs -o mode=1777 wren-shm "$new/dev/shm"
card="$(readlink -f "$dev/drive_c/Storage Card" 2>/dev/null || true)"
# /tmp: a folder of the device's own, where its wine server keeps its socket (every command
# on the device runs in a box like this one, and so finds it), and the X servers' sockets.
mkdir -p "$dev/.tmp"
chmod 700 "$dev/.tmp"
bind "$dev/.tmp" "$new/tmp"
[ -d /tmp/.X11-unix ] && bind /tmp/.X11-unix "$new/tmp/.X11-unix"
# The user's X authority, when the device draws on the user's display.
xauth="${XAUTHORITY:-${HOME:-/nonexistent}/.Xauthority}"
if [ -n "${DISPLAY:-}" ] && [ -f "$xauth" ]; then
    bind "$xauth" "$new$xauth" ro
fi
bind "$dev" "$new$dev"
case "$(dirname "$card")" in
    /dev/shm | "/run/user/$(id -u)" | /tmp)
        case "$(basename "$card")" in
            wren-card.* | wren-usercard.*)
                [ -d "$card" ] && [ ! -L "$card" ] && [ -O "$card" ] && bind "$card" "$new$card" ;;
        esac ;;
esac
# Nothing new appears in the box's own folders (Wine would leave menu files in the home folder).
mount -o remount,bind,ro "$new"
cd /
# A folder outside the device is not there: the command runs in the device's own folder then.
exec chroot "$new" /bin/sh -c 'cd "$1" 2>/dev/null || cd "$2" || exit 1; shift 2; exec "$@"' \
    box "$cwd" "$dev" "$@"
