#!/usr/bin/env bash
# Builds and runs the report benchmark: a generated METER.LOG of 10 million records (kept in
# $QX_BENCH_DIR, default /tmp/qxbench-reports, for later runs), timed against cat and the
# sqlite3 shell. Arguments go to bench_reports (--records N --licenses L --repeat R).
set -euo pipefail
top="$(cd "$(dirname "$0")/.." && pwd)"
build="${QX_BENCH_BUILD:-$top/build/bench}"
cmake -S "$top" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release -DQX_BUILD_TESTS=OFF >/dev/null
cmake --build "$build" --target bench_reports -j "${QX_BENCH_JOBS:-6}"
exec "$build/bin/bench_reports" --dir "${QX_BENCH_DIR:-/tmp/qxbench-reports}" "$@"
