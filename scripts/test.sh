#!/usr/bin/env bash
# Builds everything in a fresh build directory and runs the whole test suite.
# Exits non-zero when the build or any test fails.
set -euo pipefail
top="$(cd "$(dirname "$0")/.." && pwd)"
"$top/scripts/install-deps.sh"
# The folders keep to their layers (no build needed, so it runs first).
"$top/scripts/check_layers.sh"

build="$top/build/test"
rm -rf "$build"
cmake -S "$top" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo
cmake --build "$build"
export QT_QPA_PLATFORM=offscreen
ctest --test-dir "$build" --output-on-failure -j "$(nproc)" --timeout 600
