#!/usr/bin/env bash
# The storage card's folder in a shared volume: made afresh under a name of its own, for the
# user alone; a link that leads to a folder someone else made or may write to is not kept.
set -u
ROOT="$1"
source "$ROOT/device/device.sh"
TMP="$(mktemp -d)"
DEV="$TMP/device"
made=()
cleanup() {
    local card
    for card in "${made[@]}"; do
        case "$(basename "$card")" in wren-usercard.* | wren-card.*) rm -rf "$card" ;; esac
    done
    rm -rf "$TMP"
}
trap cleanup EXIT
mkdir -p "$DEV/drive_c"
link="$DEV/drive_c/Storage Card"
rc=0
wren_add_card "$DEV" wren-usercard || { echo "no card was made"; exit 1; }
card="$(readlink "$link")"
made+=("$card")
case "$(basename "$card")" in wren-usercard.??????) ;; *) echo "the card's name is not fresh: $card"; rc=1 ;; esac
[ "$(stat -c '%u %a' "$card")" = "$(id -u) 700" ] \
    || { echo "the card is not the user's alone: $(stat -c '%u %a' "$card")"; rc=1; }
wren_add_card "$DEV" wren-usercard
[ "$(readlink "$link")" = "$card" ] || { echo "the user's own card was not kept"; rc=1; }

# A folder of the same volume that others may write to, and (as root) one that another user
# owns: the link to either is replaced by a fresh card.
vol="$(dirname "$card")"
foreign=("$(mktemp -d "$vol/wren-usercard.XXXXXX")")
chmod 777 "${foreign[0]}"
if [ "$(id -u)" = 0 ]; then
    foreign+=("$(mktemp -d "$vol/wren-usercard.XXXXXX")")
    chown 65534:65534 "${foreign[1]}"
fi
for other in "${foreign[@]}"; do
    made+=("$other")
    rm -f "$link"
    ln -s "$other" "$link"
    wren_add_card "$DEV" wren-usercard
    now="$(readlink "$link")"
    made+=("$now")
    if [ "$now" = "$other" ]; then
        echo "a card folder that is not the user's alone was kept ($(stat -c '%u %a' "$other"))"; rc=1
    fi
done
[ $rc -eq 0 ] && echo "passed"
exit $rc
