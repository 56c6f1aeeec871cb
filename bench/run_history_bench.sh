#!/usr/bin/env bash
# Builds and runs the history gathering benchmark on the log of run_reports_bench.sh (run that
# first; the log stays in $QX_BENCH_DIR, default /tmp/qxbench-reports). Arguments go to
# bench_history_gathering (--license N --days D --repeat R).
set -euo pipefail
top="$(cd "$(dirname "$0")/.." && pwd)"
build="${QX_BENCH_BUILD:-$top/build/bench}"
cmake -S "$top" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release -DQX_BUILD_TESTS=OFF >/dev/null
cmake --build "$build" --target bench_history_gathering -j "${QX_BENCH_JOBS:-6}"
exec "$build/bin/bench_history_gathering" --dir "${QX_BENCH_DIR:-/tmp/qxbench-reports}" "$@"
