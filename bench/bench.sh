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

step "button-file compaction (1,000, 4,000 and 10,000 records, in a device)"
in_device 'C:\Bench\benchbtn.exe' || true

step "the shell's start with 500 buttons against an empty desktop (in a device)"
WREN_SHARED_DISPLAY= "$IN_DEVICE" 'C:\Bench\benchdesk.exe' 2>/dev/null | tr -d '\r' || true

step "GetNLS in file mode and with the built-in table (in a device)"
in_device 'C:\Bench\benchnls.exe' || true

step "registry text export and import of 10,000 values against regedit (in a device)"
in_device 'C:\Bench\benchreg.exe' || true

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
peer=""
for run in 1 2 3; do
    start="$(now)"
    unzip -q -o "$WORK/bench.zip" -d "$WORK/peer"
    took="$(awk -v a="$(now)" -v b="$start" 'BEGIN { print a - b }')"
    peer="$(awk -v t="$took" -v p="$peer" 'BEGIN { print (p == "" || t < p) ? t : p }')"
done
step "extracting it with the zip library (in a device), best of three"
read -r members ours < <(in_device 'C:\Bench\benchzip.exe' "Z:$WORK/bench.zip" 'C:\out')
awk -v m="$members" -v o="$ours" -v p="$peer" 'BEGIN {
    printf "zip extraction (%d members, 50 MB): zip library %.2f s, unzip %.2f s, ratio %.2fx (goal: 1.0x or better)\n", m, o, p, o / p }'
