#!/usr/bin/env bash
# The crash check: every writing operation of the suite, ended at instants spread over its
# whole length, in a device of its own per operation.
#   crash.sh SOURCE BUILD [OPERATION|OP,OP,...|all] [COUNT] [SEED]
# The length of an operation is the number of changes it makes to files and the registry
# (CrashDriver measure); instant K ends the program just before its K-th change. Each run
# ends the program one of three ways: TerminateProcess (0), kill -9 of its wine process (1),
# or the device's wine server killed with everything in it (2). A run's seed is 3 K + way; a
# SEED given runs that one instant. Prints, per operation, the runs, the instants covered and
# each failure with its seed; exits 1 when anything failed. WREN_CRASH_JOBS operations run side
# by side (4); WREN_CRASH_SPLIT=J shares each operation's runs among J devices (1).
set -u
SOURCE="$1"
BUILD="$2"
OPERATION="${3:-all}"
COUNT="${4:-50}"
SEED="${5:-}"
# PART "p/J": this run takes the stretches p, p + J, ... of J devices sharing the operation.
PART="${6:-0/1}"
PART_INDEX="${PART%/*}"
PARTS="${PART#*/}"
source "$SOURCE/device/device.sh"
STAGE="$BUILD/stage"
WAYS=(terminate kill-9 wineserver-k)
mapfile -t OPERATIONS < <(sed '/^#/d;/^$/d' "$SOURCE/crash/operations.txt")

# The driver's answer goes through a file: programs it started may hold a pipe open.
driver() {
    [ -n "${WREN_CRASH_TRACE:-}" ] && echo "$(date +%T.%N | cut -c1-12) driver $*" >&2
    local out rc=0
    out="$(mktemp "$DEV/driver.XXXXXX")"
    wine 'C:\windows\CrashDriver.exe' "$@" >"$out" 2>/dev/null </dev/null || rc=$?
    tr -d '\r' < "$out"
    rm -f "$out"
    return $rc
}

# The unix process of the device that runs the program named (its command line names it).
program_pid() {
    local name="$1" p
    for p in /proc/[0-9]*; do
        { tr '\0' '\n' < "$p/environ" | grep -qx "WINEPREFIX=$DEV"; } 2>/dev/null || continue
        { tr '\0' ' ' < "$p/cmdline" | grep -qiF -- "$name"; } 2>/dev/null || continue
        echo "${p#/proc/}"
        return 0
    done 2>/dev/null
    return 1
}

# Runs the operation to instant K and ends it the way given; prints what the driver said.
run_instant() {
    local k="$1" way="$2" held="$DEV/drive_c/crash-held.txt" out="$DEV/run.out" pid
    rm -f "$held"
    if [ "$way" = 0 ]; then
        local rc=0
        driver run "$OPERATION_NOW" "$k" terminate > "$out" || rc=$?
        cat "$out"
        # Held is reached, whatever the driver's own end (Wine's loader may fail after it).
        grep -q '^held before' "$out" && return 0
        [ "$rc" = 0 ] && rc=2
        return $rc
    fi
    driver run "$OPERATION_NOW" "$k" hold > "$out" &
    local job=$!
    # As long as the driver may take to reach the instant (CRASH_RUN_MS): a long operation
    # (the import of 300 shortcuts) reaches its late instants only after minutes.
    local i
    for i in $(seq 1 4200); do
        [ -s "$held" ] && break
        kill -0 "$job" 2>/dev/null || break
        sleep 0.1
    done
    local reached=0 rc=0
    if [ -s "$held" ]; then
        reached=1
        if [ "$way" = 1 ]; then
            pid="$(program_pid "$(cat "$held")")" && kill -9 "$pid"
            [ -n "${WREN_CRASH_TRACE:-}" ] && echo "killed [$pid] $(cat "$held")" >&2
        else
            wineserver -k 2>/dev/null
            wineserver -w 2>/dev/null
            wineserver -p 2>/dev/null
        fi
    fi
    wait "$job" 2>/dev/null || rc=$?
    cat "$out"
    # Once the program was held the driver may have been ended with it: it was reached.
    [ "$reached" = 1 ] && return 0
    return $rc
}

make_device() {
    wren_make_pristine || exit 1
    # A folder of its own: the devices of the test runs are cleaned up by others. A device an
    # ended run left is known by its inode's change time: a copy being made carries the
    # pristine device's old modification time, and another run taking that for an old device
    # removed it under the copy.
    mkdir -p "$WREN_CACHE/crash-devices"
    find "$WREN_CACHE/crash-devices" -maxdepth 1 -name 'dev.*' -cmin +240 -exec rm -rf {} + 2>/dev/null
    DEV="$(mktemp -d "$WREN_CACHE/crash-devices/dev.XXXXXX")"
    rmdir "$DEV"
    wren_copy_device "$DEV"
    touch "$DEV"
    wren_install_suite "$DEV" "$STAGE/drive_c" 2>/dev/null
    wren_install_suite "$DEV" "$BUILD/stage-test/drive_c" 2>/dev/null
    export WINEPREFIX="$DEV"
    WREN_XVFB_PID=""
    wren_start_xvfb
    cd "$DEV/drive_c" || exit 1
    wineserver -p 2>/dev/null
    wine wineboot >/dev/null 2>&1
}

remove_device() {
    wineserver -k 2>/dev/null
    [ -n "$WREN_XVFB_PID" ] && kill "$WREN_XVFB_PID" 2>/dev/null
    cd / && rm -rf "$DEV"
}

# Data an operation needs that the host makes best: UnZip's archive; the installer's
# package takes the suite's setup library from the staged suite.
host_data() {
    case "$1" in
    installer-*)
        cp "$STAGE/setup/wrenset.dll" "$DEV/drive_c/crash-wrenset.dll"
        ;;
    unzip-*)
        python3 - "$DEV/drive_c/crash.zip" <<'PY'
import sys, zipfile
with zipfile.ZipFile(sys.argv[1], "w", zipfile.ZIP_DEFLATED) as z:
    for i in range(12):
        line = "entry %d of the archive, whole\n" % i
        data = ""
        while len(data) < 200000:
            data += line
        z.writestr("file%02d.bin" % i, data)
PY
        ;;
    esac
}

# One operation: measured, then COUNT instants (or the one of SEED); a summary line.
check_operation() {
    OPERATION_NOW="$1"
    make_device
    host_data "$OPERATION_NOW"
    local out length failures=0 runs=0 covered="" shorter=0
    out="$(driver measure "$OPERATION_NOW")"
    [ -n "${WREN_CRASH_TRACE:-}" ] && echo "$out" >&2
    length="$(sed -n 's/^length //p' <<<"$out")"
    if [ -z "$length" ]; then
        echo "$OPERATION_NOW: cannot be measured: $out"
        remove_device
        return 1
    fi
    # Every part checks the finished run: a check may keep what the finished operation wrote
    # to compare the ended runs with.
    if ! out="$(driver check "$OPERATION_NOW" done)"; then
        echo "$OPERATION_NOW: FAILED when it ran to its end: $out"
        failures=1
    fi
    local seeds=()
    if [ -n "$SEED" ]; then
        seeds=("$SEED")
    else
        local i u k
        for ((i = PART_INDEX; i < COUNT; i += PARTS)); do
            # A random place in each of COUNT equal stretches; every instant once there are
            # at least as many runs as instants.
            u=$(( (RANDOM * 32768 + RANDOM) % 1000 ))
            [ "$COUNT" -ge "$length" ] && u=0
            k=$(( 1 + (i * 1000 + u) * length / (COUNT * 1000) ))
            [ "$k" -gt "$length" ] && k="$length"
            seeds+=($(( 3 * k + (RANDOM % 3) )))
        done
    fi
    local seed k way said
    for seed in "${seeds[@]}"; do
        k=$((seed / 3))
        way=$((seed % 3))
        local reach=0 finished=""
        said="$(run_instant "$k" "$way")" || reach=$?
        runs=$((runs + 1))
        if [ "$reach" = 3 ]; then
            # The program ended on its own before the instant: the operation ran shorter
            # than measured, so its data must hold its finished state.
            finished=done
            shorter=$((shorter + 1))
        elif [ "$reach" != 0 ]; then
            # A run that was not driven to its instant proves nothing: it is a failure.
            failures=$((failures + 1))
            echo "$OPERATION_NOW: FAILED seed $seed (before call $k of $length, ${WAYS[$way]}): not driven to its instant: ${said//$'\n'/; }"
            continue
        fi
        [ -z "$finished" ] && covered="$covered $k"
        if ! out="$(driver check "$OPERATION_NOW" $finished)"; then
            failures=$((failures + 1))
            echo "$OPERATION_NOW: FAILED seed $seed (before call $k of $length, ${WAYS[$way]}; ${said%%$'\n'*}): $out"
        fi
    done
    local distinct
    distinct="$(tr ' ' '\n' <<<"$covered" | sed '/^$/d' | sort -un | wc -l)"
    local ended=""
    [ "$shorter" != 0 ] && ended=", ended on their own before their instant $shorter"
    if [ "$PARTS" -gt 1 ]; then
        echo "part: $runs $length $shorter $failures$covered"
    else
        echo "$OPERATION_NOW: runs $runs, instants covered $distinct of $length$ended, failures $failures"
    fi
    remove_device
    [ "$failures" = 0 ]
}

# One operation's runs shared among J devices side by side (WREN_CRASH_SPLIT=J): for a long
# operation such as the import of 300 shortcuts. The parts' counts are summed in one line.
split_operation() {
    local op="$1" parts="$2" logs rc=0 p
    logs="$(mktemp -d)"
    for ((p = 0; p < parts; p++)); do
        "$0" "$SOURCE" "$BUILD" "$op" "$COUNT" "" "$p/$parts" > "$logs/$p" 2>&1 &
    done
    wait
    local runs=0 length=0 shorter=0 failures=0 covered="" line
    for ((p = 0; p < parts; p++)); do
        grep -v '^part: ' "$logs/$p"
        line="$(grep '^part: ' "$logs/$p")" || { echo "$op: part $p did not report"; failures=$((failures + 1)); continue; }
        set -- ${line#part: }
        runs=$((runs + $1)) length=$2 shorter=$((shorter + $3)) failures=$((failures + $4))
        shift 4
        covered="$covered $*"
    done
    rm -rf "$logs"
    local distinct ended=""
    distinct="$(tr ' ' '\n' <<<"$covered" | sed '/^$/d' | sort -un | wc -l)"
    [ "$shorter" != 0 ] && ended=", ended on their own before their instant $shorter"
    echo "$op: runs $runs, instants covered $distinct of $length$ended, failures $failures ($parts devices)"
    [ "$failures" = 0 ]
}

# A list of operations (a,b,c) runs as all of them does.
if [[ "$OPERATION" == *,* ]]; then
    IFS=, read -ra OPERATIONS <<<"$OPERATION"
    OPERATION=all
fi
if [ "$OPERATION" = all ]; then
    # Each operation in a device of its own, a few at a time.
    logs="$(mktemp -d)"
    rc=0
    # Each operation notes its exit code in a file: a job that `jobs` has already reported
    # ended cannot be waited for by its number.
    for op in "${OPERATIONS[@]}"; do
        ( "$0" "$SOURCE" "$BUILD" "$op" "$COUNT" > "$logs/$op" 2>&1; echo $? > "$logs/$op.rc" ) &
        while [ "$(jobs -rp | wc -l)" -ge "${WREN_CRASH_JOBS:-4}" ]; do sleep 0.5; done
    done
    wait
    for op in "${OPERATIONS[@]}"; do
        cat "$logs/$op"
        [ "$(cat "$logs/$op.rc" 2>/dev/null)" = 0 ] || rc=1
    done
    rm -rf "$logs"
    exit $rc
fi
if [ -z "$SEED" ] && [ "$PARTS" = 1 ] && [ "${WREN_CRASH_SPLIT:-1}" -gt 1 ]; then
    split_operation "$OPERATION" "$WREN_CRASH_SPLIT"
    exit $?
fi
check_operation "$OPERATION"
