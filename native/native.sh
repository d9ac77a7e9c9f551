# The host build of the suite's byte formats (sourced by ./wren): clang with the address
# and undefined-behaviour sanitizers, the formats' unit tests and their libFuzzer targets.
NATIVE_BUILD="${WREN_NATIVE_BUILD:-$ROOT/build-native}"
NATIVE_PACKAGES="clang libclang-rt-14-dev g++-multilib zlib1g-dev"
NATIVE_FUZZ_TARGETS="nlstable localize settings regtext zip picture buttonfile shortcut theme phrase peheader journal"

native_build() {
    if [ ! -f "$NATIVE_BUILD/build.ninja" ]; then
        CC=clang CXX=clang++ cmake -S "$ROOT/native" -B "$NATIVE_BUILD" -G Ninja \
            -DCMAKE_BUILD_TYPE=Debug -DWREN_CROSS_BUILD="${BUILD:-$ROOT/build}" >/dev/null
    fi
    cmake --build "$NATIVE_BUILD" -- -j"$(nproc)"
}

# The unit tests and a few seconds of every fuzz target.
native_tests() {
    native_build
    ctest --test-dir "$NATIVE_BUILD" -j"$(nproc)" --output-on-failure --timeout 300
}

# ./wren fuzz [TARGET] [SECONDS]: every target (or one) for SECONDS each (default 60), from
# its corpus (kept in the build folder) and seeds; crashes land in build-native/crashes.
native_fuzz() {
    local only="${1:-all}" seconds="${2:-60}" t status=0
    case "$only" in [0-9]*) seconds="$only"; only=all ;; esac
    native_build
    mkdir -p "$NATIVE_BUILD/crashes"
    for t in $NATIVE_FUZZ_TARGETS; do
        [ "$only" = all ] || [ "$only" = "$t" ] || continue
        mkdir -p "$NATIVE_BUILD/corpus/$t"
        echo "wren: fuzzing $t for $seconds s" >&2
        "$NATIVE_BUILD/fuzz_$t" -max_total_time="$seconds" -timeout=10 -rss_limit_mb=2048 \
            -print_final_stats=1 -artifact_prefix="$NATIVE_BUILD/crashes/$t-" \
            "$NATIVE_BUILD/corpus/$t" "$NATIVE_BUILD/seeds/$t" || status=1
    done
    if [ "$only" != all ] && ! echo " $NATIVE_FUZZ_TARGETS " | grep -q " $only "; then
        echo "wren: no fuzz target $only (targets: $NATIVE_FUZZ_TARGETS)" >&2
        return 2
    fi
    return $status
}
