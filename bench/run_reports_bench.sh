#!/usr/bin/env bash
# Builds and runs the report benchmark: a generated METER.LOG of 10 million records (kept in
# $QX_BENCH_DIR, default /tmp/qxbench-reports, for later runs), timed against cat, the sqlite3
# shell and DuckDB on the records loaded into memory. DuckDB is the npm package
# @duckdb/node-api, installed here into bench/.cache (the benchmark's own; never the
# product's). Arguments go to bench_reports (--records N --licenses L --repeat R --threads T).
set -euo pipefail
top="$(cd "$(dirname "$0")/.." && pwd)"
build="${QX_BENCH_BUILD:-$top/build/bench}"
cache="$top/bench/.cache"
cmake -S "$top" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release -DQX_BUILD_TESTS=OFF >/dev/null
cmake --build "$build" --target bench_reports -j "${QX_BENCH_JOBS:-6}"
if [ ! -d "$cache/node_modules/@duckdb/node-api" ]; then
    mkdir -p "$cache"
    npm install --prefix "$cache" --no-save --no-audit --no-fund @duckdb/node-api >/dev/null
fi
exec "$build/bin/bench_reports" --dir "${QX_BENCH_DIR:-/tmp/qxbench-reports}" --duckdb "$cache" "$@"
