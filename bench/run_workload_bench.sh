#!/usr/bin/env bash
# The metering service under a load of many stations: `qxnet workload` with 200 stations (by
# default) of ALPHA's users on a fresh demo network, embedded and then through qxnetd on
# loopback. The workload prints its requests per second and the service's answer times (median,
# 95th percentile, maximum) as its stations saw them; the script also prints the workload's and
# the daemon's CPU time and peak memory.
#
#   bench/run_workload_bench.sh [--stations N] [--seconds S] [--pace P] [--only embedded|shared]
#
# --pace: seconds between a station's program starts on average (default 2: 200 stations ask
# about 100 times a second, plus the ends and polls). QX_BENCH_BUILD names an existing build.
set -euo pipefail
top="$(cd "$(dirname "$0")/.." && pwd)"
stations=200 seconds=30 pace=2 only=""
while [ $# -gt 0 ]; do
  case "$1" in
    --stations) stations="$2"; shift 2 ;;
    --seconds) seconds="$2"; shift 2 ;;
    --pace) pace="$2"; shift 2 ;;
    --only) only="$2"; shift 2 ;;
    *) echo "usage: $0 [--stations N] [--seconds S] [--pace P] [--only embedded|shared]" >&2
       exit 2 ;;
  esac
done
build="${QX_BENCH_BUILD:-$top/build/bench}"
if [ -z "${QX_BENCH_BUILD:-}" ]; then
  cmake -S "$top" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release -DQX_BUILD_TESTS=OFF >/dev/null
  cmake --build "$build" --target qxnet qxnetd -j "${QX_BENCH_JOBS:-6}"
fi
bin="$build/bin"

work="$(mktemp -d /tmp/qxbench-workload-XXXXXX)"
daemon_pid=""
cleanup() {
  [ -n "$daemon_pid" ] && kill "$daemon_pid" 2>/dev/null && wait "$daemon_pid" 2>/dev/null
  rm -rf "$work"
  return 0
}
trap cleanup EXIT
mkdir -p -m 700 "$work/run"
export XDG_RUNTIME_DIR="$work/run" XDG_CONFIG_HOME="$work/config" HOME="$work"
unset QX_REQUESTER
export QX_NETWORK="$work/network"
"$bin/qxnet" demo "$QX_NETWORK" >/dev/null

# One run: the workload's own report, then its CPU time and peak memory (GNU time's -f).
run_workload() {
  printf '\n' | /usr/bin/time -f "workload process: %U s user, %S s system, %M KiB peak" \
    "$bin/qxnet" workload ALPHA --users "$stations" --seconds "$seconds" --pace "$pace" \
    --password-stdin
}

if [ "$only" != "shared" ]; then
  echo "== embedded: $stations stations on ALPHA for $seconds s, pace $pace s"
  printf '\n' | "$bin/qxnet" login ALPHA SUPERVISOR --password-stdin >/dev/null
  run_workload
  "$bin/qxnet" logout >/dev/null
fi

if [ "$only" != "embedded" ]; then
  echo "== through qxnetd on loopback: $stations stations on ALPHA for $seconds s, pace $pace s"
  "$bin/qxnetd" --network "$QX_NETWORK" --port 0 --port-file "$work/port" >/dev/null 2>&1 &
  daemon_pid=$!
  for _ in $(seq 100); do [ -s "$work/port" ] && break; sleep 0.05; done
  mkdir -p "$XDG_CONFIG_HOME/quorumix"
  printf 'mode = shared\ndaemon = 127.0.0.1:%s\nnetwork = %s\n' "$(cat "$work/port")" \
    "$QX_NETWORK" > "$XDG_CONFIG_HOME/quorumix/requester.conf"
  unset QX_NETWORK
  printf '\n' | "$bin/qxnet" login ALPHA SUPERVISOR --password-stdin >/dev/null
  run_workload
  "$bin/qxnet" logout >/dev/null
  # The daemon's CPU time (fields 14 and 15 of its stat, in clock ticks) and peak memory.
  ticks="$(getconf CLK_TCK)"
  read -r user system < <(awk '{print $14, $15}' "/proc/$daemon_pid/stat")
  peak="$(awk '/^VmHWM/ {print $2}' "/proc/$daemon_pid/status")"
  awk -v u="$user" -v s="$system" -v t="$ticks" -v p="$peak" \
    'BEGIN {printf "qxnetd process: %.2f s user, %.2f s system, %d KiB peak\n", u / t, s / t, p}'
  kill "$daemon_pid"
  wait "$daemon_pid" 2>/dev/null || true
  daemon_pid=""
fi
