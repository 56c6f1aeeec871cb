#!/usr/bin/env bash
# Regenerates the seed corpora of fuzz/corpus/ from real files: a demo network's network.json,
# small METER.LOG files written and damaged by `qxnet log`, requester.conf files, and the frames
# `qxnet` exchanges with `qxnetd` (recorded by record_frames.py). Seeds are named by their SHA-1.
# Usage: fuzz/make_corpus.sh [BUILD_DIR]   (a build with qxnet and qxnetd; default build/dev)
set -euo pipefail
here="$(cd "$(dirname "$0")" && pwd)"
top="$(cd "$here/.." && pwd)"
bin="$(cd "${1:-$top/build/dev}" && pwd)/bin"
corpus="$here/corpus"
work="$(mktemp -d)"
pids=()
cleanup() {
    for pid in "${pids[@]}"; do kill "$pid" 2>/dev/null || true; done
    rm -rf "$work"
}
trap cleanup EXIT
export QX_NETWORK= QX_REQUESTER="$work/requester.conf" XDG_CONFIG_HOME="$work/config"
unset QX_NETWORK

# seed HARNESS FILE: copies FILE into the harness's corpus under its SHA-1.
seed() {
    mkdir -p "$corpus/$1"
    cp "$2" "$corpus/$1/$(sha1sum "$2" | cut -c1-40)"
}

qxnet() { "$bin/qxnet" "$@" >/dev/null; }

rm -rf "$corpus"
qxnet demo "$work/net" --no-logs
qxnet init "$work/one" --server ALPHA:NW3
seed network_json "$work/net/network.json"
seed network_json "$work/one/network.json"

# Logs: an intact one and one of each kind of damage.
log="$work/net/servers/ALPHA/volumes/SYS/SYSTEM/METER.LOG"
for mode in none short long garbage truncate; do
    qxnet --network "$work/net" log generate ALPHA --records 60 --archives 0 --seed 7
    [ "$mode" = none ] || qxnet --network "$work/net" log damage ALPHA --mode "$mode" --record 20
    seed log_scan "$log"
done

# requester.conf: embedded and shared, as written by hand and as the tools write them.
printf '# embedded on a network directory\nmode = embedded\nnetwork = %s\nserver = ALPHA\n' \
    "$work/net" > "$work/embedded.conf"
printf 'mode = shared\ndaemon = 127.0.0.1:4100   # qxnetd\nserver = CHARLIE\nnt_logon = ADMINISTRATOR\n' \
    > "$work/shared.conf"
seed requester_config "$work/embedded.conf"
seed requester_config "$work/shared.conf"

# Frames: qxnet in shared mode through the recorder to qxnetd.
"$bin/qxnetd" --network "$work/net" --port 0 --port-file "$work/daemon.port" >/dev/null &
pids+=($!)
for _ in $(seq 100); do [ -s "$work/daemon.port" ] && break; sleep 0.05; done
mkdir -p "$work/frames"
"$here/record_frames.py" "$work/proxy.port" "$(cat "$work/daemon.port")" "$work/frames" &
pids+=($!)
for _ in $(seq 100); do [ -s "$work/proxy.port" ] && break; sleep 0.05; done
printf 'mode = shared\ndaemon = 127.0.0.1:%s\nnetwork = %s\nnt_logon = ADMINISTRATOR\n' \
    "$(cat "$work/proxy.port")" "$work/net" > "$QX_REQUESTER"
seed requester_config "$QX_REQUESTER"
qxnet servers
qxnet login ALPHA SUPERVISOR --password-stdin <<<""
qxnet connections ALPHA
qxnet bindery dump ALPHA
qxnet user add ALPHA FUZZ_USER --password-stdin <<<"SECRET"
qxnet group add ALPHA FUZZ_GROUP
qxnet member add ALPHA FUZZ_GROUP FUZZ_USER
qxnet log generate ALPHA --from-server SUPERVISOR --create-profiles WP,XL --records 10 --archives 0
qxnet login CHARLIE ADMINISTRATOR --password-stdin <<<"" || true
qxnet logout
sleep 0.5  # the recorder writes a connection's files when it closes
for f in "$work"/frames/requests-*; do seed daemon_requests "$f"; done
for f in "$work"/frames/reply-*; do seed client_replies "$f"; done
for h in "$corpus"/*; do echo "$(basename "$h"): $(ls "$h" | wc -l) seeds, $(du -sh "$h" | cut -f1)"; done
