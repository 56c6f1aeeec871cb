# The sanitizer options of the runs in build/asan and build/fuzz (sourced by scripts/test.sh and
# scripts/fuzz.sh; source it by hand to run a sanitizer build's tests with ctest).
sanitizers="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)"
# Leaks are findings; a child process reports its own. Errors end the process with exit code 1
# after the report so that the test fails.
export ASAN_OPTIONS="detect_leaks=1:check_initialization_order=1:strict_init_order=1:${ASAN_OPTIONS:-}"
export LSAN_OPTIONS="suppressions=$sanitizers/lsan.supp:print_suppressions=0:${LSAN_OPTIONS:-}"
export UBSAN_OPTIONS="print_stacktrace=1:halt_on_error=1:${UBSAN_OPTIONS:-}"
unset sanitizers
