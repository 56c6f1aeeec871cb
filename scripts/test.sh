#!/usr/bin/env bash
# Builds everything and runs the whole test suite twice, each in a fresh build directory:
#   build/test  the ordinary build (RelWithDebInfo, with the benchmarks);
#   build/asan  the same suite under AddressSanitizer, LeakSanitizer and UndefinedBehaviorSanitizer
#               (-DQX_SANITIZE=ON, no benchmarks); any finding fails its test;
# then runs each fuzz harness of fuzz/ for QX_FUZZ_SECONDS seconds (default 30; 0 skips them).
# Exits non-zero when a build, a test or a fuzz run fails.
set -euo pipefail
top="$(cd "$(dirname "$0")/.." && pwd)"
"$top/scripts/install-deps.sh"
# The folders keep to their layers (no build needed, so it runs first).
"$top/scripts/check_layers.sh"
export QT_QPA_PLATFORM=offscreen
jobs="$(nproc)"

# build_and_test DIR CMAKE-OPTIONS...
build_and_test() {
    local build="$top/build/$1"
    shift
    rm -rf "$build"
    cmake -S "$top" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo "$@"
    cmake --build "$build"
    ctest --test-dir "$build" --output-on-failure -j "$jobs" --timeout 600
}

echo "== ordinary build (build/test)"
build_and_test test

echo "== sanitizer build (build/asan)"
# shellcheck source=sanitizers/environment.sh
source "$top/scripts/sanitizers/environment.sh"
build_and_test asan -DQX_SANITIZE=ON -DQX_BUILD_BENCH=OFF

seconds="${QX_FUZZ_SECONDS:-30}"
if [ "$seconds" != 0 ]; then
    echo "== fuzz harnesses, ${seconds} s each (build/fuzz)"
    "$top/scripts/fuzz.sh" "$seconds"
fi
