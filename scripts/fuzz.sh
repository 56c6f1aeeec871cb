#!/usr/bin/env bash
# Builds the libFuzzer harnesses of fuzz/ with clang in build/fuzz and runs each for SECONDS
# (default 30; CI runs this from scripts/test.sh), starting from its seed corpus in
# fuzz/corpus/HARNESS. Inputs found on the way go to build/fuzz/corpus/HARNESS (kept between runs,
# the repository's seeds are never written); a finding is written to build/fuzz/artifacts/ and
# fails the run. Prints executions, executions per second and new inputs per harness.
# Usage: scripts/fuzz.sh [SECONDS] [HARNESS...]   (harness names without _fuzz)
set -euo pipefail
top="$(cd "$(dirname "$0")/.." && pwd)"
seconds="${1:-30}"
shift || true
harnesses=("$@")
[ ${#harnesses[@]} -gt 0 ] || harnesses=(log_scan daemon_requests client_replies network_json
                                         requester_config)
build="$top/build/fuzz"
CC=clang CXX=clang++ cmake -S "$top" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
    -DQX_FUZZ=ON -DQX_BUILD_TESTS=OFF -DQX_BUILD_BENCH=OFF >/dev/null
cmake --build "$build" --target fuzz_harnesses
# shellcheck source=sanitizers/environment.sh
source "$top/scripts/sanitizers/environment.sh"

# The longest input per harness: a log needs room for damage and the records after it.
max_len() {
    case "$1" in
        log_scan) echo 16384 ;;
        daemon_requests) echo 8192 ;;
        *) echo 4096 ;;
    esac
}

# Options of one harness. The daemon serves each input's connection on a thread of its own that
# is still ending it when the input returns, so libFuzzer's leak check after each input would
# count the connection's memory as lost; leaks are checked when the run ends instead.
harness_options() {
    case "$1" in
        daemon_requests) echo -detect_leaks=0 ;;
    esac
}

failed=0
mkdir -p "$build/artifacts"
printf '%-18s %12s %10s %8s  %s\n' harness executions exec/s new result
for h in "${harnesses[@]}"; do
    work="$build/corpus/$h"
    mkdir -p "$work"
    log="$build/artifacts/$h.log"
    # The harnesses' temporary files (logs, networks, configurations), removed afterwards.
    export TMPDIR="$build/tmp/$h"
    rm -rf "$TMPDIR" && mkdir -p "$TMPDIR"
    before="$(ls "$work" | wc -l)"
    result=ok
    # -timeout: one input that takes longer is a hang, a finding like a crash.
    # shellcheck disable=SC2046
    if ! "$build/bin/${h}_fuzz" -max_total_time="$seconds" -max_len="$(max_len "$h")" -timeout=10 \
        $(harness_options "$h") \
        -rss_limit_mb=2048 -print_final_stats=1 -artifact_prefix="$build/artifacts/$h-" \
        "$work" "$top/fuzz/corpus/$h" >"$log" 2>&1; then
        result="FINDING (see $log)"
        failed=1
    fi
    rm -rf "$TMPDIR"
    runs="$(sed -n 's/^stat::number_of_executed_units: *//p' "$log" | tail -1)"
    rate="$(sed -n 's/^stat::average_exec_per_sec: *//p' "$log" | tail -1)"
    printf '%-18s %12s %10s %8s  %s\n' "$h" "${runs:-?}" "${rate:-?}" \
        "$(($(ls "$work" | wc -l) - before))" "$result"
done
exit "$failed"
