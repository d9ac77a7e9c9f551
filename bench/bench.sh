#!/usr/bin/env bash
# ./wren bench: the suite's speed against peers measured in the same run, each figure a
# ratio (ours / theirs, or large / small), with a progress line per step. The programs run
# in fresh devices (build/in-device); the peers are the host's own tools where there is one.
set -euo pipefail
ROOT="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
BUILD="${WREN_BUILD:-$ROOT/build}"
IN_DEVICE="$BUILD/in-device"
WORK="$(mktemp -d "${TMPDIR:-/tmp}/wren-bench.XXXXXX")"
trap 'rm -rf "$WORK"' EXIT

step() { echo "bench: $*" >&2; }
in_device() { WREN_SHARED_DISPLAY=1 "$IN_DEVICE" "$@" 2>/dev/null | tr -d '\r'; }
now() { date +%s.%N; }
# best_of_three COMMAND...: the shortest of three runs, in seconds (the output is dropped).
best_of_three() {
    local best="" run start took
    for run in 1 2 3; do
        start="$(now)"
        "$@" >/dev/null
        took="$(awk -v a="$(now)" -v b="$start" 'BEGIN { print a - b }')"
        best="$(awk -v t="$took" -v p="$best" 'BEGIN { print (p == "" || t < p) ? t : p }')"
    done
    echo "$best"
}

step "button-file compaction (1,000, 4,000 and 10,000 records, in a device)"
in_device 'C:\Bench\benchbtn.exe' || true

step "the shell's start with 500 buttons against an empty desktop (in a device)"
WREN_SHARED_DISPLAY= "$IN_DEVICE" 'C:\Bench\benchdesk.exe' 2>/dev/null | tr -d '\r' || true

step "GetNLS in file mode and with the built-in table (in a device)"
in_device 'C:\Bench\benchnls.exe' || true

step "registry text export and import of 10,000 values against regedit (in a device)"
WREN_SHARED_DISPLAY= "$IN_DEVICE" 'C:\Bench\benchreg.exe' 2>/dev/null | tr -d '\r' || true

step "the cabinet installer over 1,000 and 4,000 files (in a device)"
setup_dll="$BUILD/stage/setup/wrenset.dll"
WREN_DEVICE_IN="$setup_dll" in_device 'C:\Bench\benchinstall.exe' "C:\Host${setup_dll//\//\\}" || true

step "making a 50 MB archive of 200 members (half text, half random)"
python3 - "$WORK/bench.zip" <<'PY'
import os, random, sys, zipfile
random.seed(24)
words = "the quick brown fox jumps over a lazy dog while marlin keeps its buttons".split()
with zipfile.ZipFile(sys.argv[1], "w", zipfile.ZIP_DEFLATED) as z:
    for i in range(200):
        if i % 2:
            data = os.urandom(250000)
        else:
            data = " ".join(random.choice(words) for _ in range(50000)).encode()[:250000]
        z.writestr("member%03d.%s" % (i, "bin" if i % 2 else "txt"), data)
PY
step "extracting it with Info-ZIP unzip on the host (the peer), best of three"
peer="$(best_of_three unzip -q -o "$WORK/bench.zip" -d "$WORK/peer")"
step "extracting it with the zip library (in a device), best of three"
# The device reaches no host folder: the archive is copied into its "C:\Host".
read -r members ours < <(WREN_DEVICE_IN="$WORK/bench.zip" in_device 'C:\Bench\benchzip.exe' \
    "C:\Host$WORK/bench.zip" 'C:\out')
awk -v m="$members" -v o="$ours" -v p="$peer" 'BEGIN {
    printf "zip extraction (%d members, 50 MB): zip library %.2f s, unzip %.2f s, ratio %.2fx (goal: 1.0x or better)\n", m, o, p, o / p }'

step "Explorer listing a folder of 10,000 files (in a device), best of three starts"
log="$WORK/explorer.log"
read -r listed ours < <(WREN_KEEP_DEVICE=1 WREN_SHARED_DISPLAY= "$IN_DEVICE" \
    'C:\Bench\benchlist.exe' explorer 10000 2>"$log" | tr -d '\r') || true
grep -a '^bench:' "$log" | tr -d '\r' >&2 || true
device="$(sed -n 's/^device kept: //p' "$log" | tail -n 1)"
folder="$device/drive_c/Bench/Files"
floor=1 count=0
if [ -n "$device" ] && [ -d "$folder" ]; then
    step "ls -l of the same folder on the host (the floor), best of three"
    floor="$(best_of_three ls -l "$folder")"
    count="$(find "$folder" -maxdepth 1 -type f | wc -l)"
fi
[ -n "$device" ] && rm -rf "$device"
awk -v n="${listed:-0}" -v c="$count" -v o="${ours:--1}" -v p="$floor" 'BEGIN {
    if (o < 0 || c == 0) { printf "Explorer listing: the list did not show the %d files (%d shown)\n", c, n; exit }
    printf "Explorer listing (%d files, %d listed): Explorer %.0f ms, ls -l %.1f ms, ratio %.1fx (goal: within 20x)\n", c, n, o * 1000, p * 1000, o / p }'
step "Explorer's start on an empty folder (in a device), best of three starts"
read -r _ empty < <(WREN_SHARED_DISPLAY= "$IN_DEVICE" 'C:\Bench\benchlist.exe' explorer 0 \
    2>/dev/null | tr -d '\r') || true
awk -v o="${ours:--1}" -v e="${empty:--1}" 'BEGIN {
    if (o < 0 || e <= 0) { printf "Explorer start: no figure for the empty folder\n"; exit }
    printf "Explorer listing 10,000 files against its start on an empty folder: %.0f ms, %.0f ms, ratio %.2fx (goal: within 1.5x)\n", o * 1000, e * 1000, o / e }'

step "UnZip listing the 200-member archive (in a device), best of three starts"
read -r listed ours < <(WREN_SHARED_DISPLAY= WREN_DEVICE_IN="$WORK/bench.zip" "$IN_DEVICE" \
    'C:\Bench\benchlist.exe' unzip "C:\Host$(echo "$WORK/bench.zip" | tr / '\\')" 200 \
    2>/dev/null | tr -d '\r') || true
step "unzip -l of the same archive on the host (the peer), best of three"
peer="$(best_of_three unzip -l "$WORK/bench.zip")"
awk -v n="${listed:-0}" -v o="${ours:--1}" -v p="$peer" 'BEGIN {
    if (o < 0) { printf "UnZip listing: the list did not show the 200 members (%d shown)\n", n; exit }
    printf "UnZip listing (%d members listed): UnZip %.0f ms, unzip -l %.1f ms, ratio %.1fx\n", n, o * 1000, p * 1000, o / p }'

step "making an archive of 65,535 root folders"
python3 - "$WORK/folders.zip" <<'PY'
import sys, zipfile
with zipfile.ZipFile(sys.argv[1], "w", zipfile.ZIP_STORED) as z:
    for i in range(65535):
        z.writestr(zipfile.ZipInfo("f%05d/" % i), b"")
PY
step "the zip library opening it, listing its root and walking every folder (in a device)"
read -r folders opened listed walked < <(WREN_DEVICE_IN="$WORK/folders.zip" in_device \
    'C:\Bench\benchzip.exe' list "C:\Host$(echo "$WORK/folders.zip" | tr / '\\')") || true
step "unzip -l of the same archive on the host (the peer), best of three"
peer="$(best_of_three unzip -l "$WORK/folders.zip")"
awk -v n="${folders:-0}" -v o="${opened:--1}" -v l="${listed:--1}" -v w="${walked:--1}" -v p="$peer" 'BEGIN {
    if (l < 0) { printf "zip library on 65,535 folders: the archive did not open\n"; exit }
    printf "zip library on 65,535 folders (%d listed): open %.0f ms, listing %.0f ms, walk of every folder %.0f ms; unzip -l %.0f ms, ratio %.1fx (goal: listing within a second)\n", n, o * 1000, l * 1000, w * 1000, p * 1000, (o + l) / p }'
step "UnZip listing the 65,535 folders (in a device), best of three starts"
read -r listed ours < <(WREN_SHARED_DISPLAY= WREN_DEVICE_IN="$WORK/folders.zip" "$IN_DEVICE" \
    'C:\Bench\benchlist.exe' unzip "C:\Host$(echo "$WORK/folders.zip" | tr / '\\')" 65535 \
    2>/dev/null | tr -d '\r') || true
awk -v n="${listed:-0}" -v o="${ours:--1}" -v p="$peer" 'BEGIN {
    if (o < 0) { printf "UnZip on 65,535 folders: the list did not show them (%d shown)\n", n; exit }
    printf "UnZip on 65,535 folders (%d listed): UnZip %.0f ms, unzip -l %.0f ms, ratio %.1fx\n", n, o * 1000, p * 1000, o / p }'
