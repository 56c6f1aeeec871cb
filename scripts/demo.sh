#!/usr/bin/env bash
# Runs the console on the embedded demo network: installs what is missing, builds, creates the
# demo network when it does not exist yet, logs the workstation in as SUPERVISOR on ALPHA and on
# as ADMINISTRATOR on CHARLIE, and starts the console.
set -euo pipefail
top="$(cd "$(dirname "$0")/.." && pwd)"
"$top/scripts/install-deps.sh"

build="$top/build/demo"
cmake -S "$top" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DQX_BUILD_BENCH=OFF >/dev/null
cmake --build "$build"
bin="$build/bin"

# The demo network and the requester configuration that names it live under the user's data and
# config directories, so the demo survives rebuilds.
data="${XDG_DATA_HOME:-$HOME/.local/share}/quorumix"
export QX_NETWORK="${QX_NETWORK:-$data/demo-network}"
if [ ! -f "$QX_NETWORK/network.json" ]; then
  "$bin/qxnet" demo "$QX_NETWORK"
fi
# A workstation without a requester configuration of its own is set up for the demo network, so
# the console and quorumix-report find it later from any shell.
config="${XDG_CONFIG_HOME:-$HOME/.config}/quorumix/requester.conf"
if [ ! -f "$config" ]; then
  mkdir -p "$(dirname "$config")"
  printf 'mode    = embedded\nnetwork = %s\nserver  = ALPHA\n' "$QX_NETWORK" > "$config"
  echo "Requester configuration written to $config"
fi
# SUPERVISOR and CHARLIE's ADMINISTRATOR have empty passwords on the demo network.
printf '\n' | "$bin/qxnet" login ALPHA SUPERVISOR --password-stdin
if ! printf '\n' | "$bin/qxnet" login CHARLIE ADMINISTRATOR --password-stdin; then
  echo "The demo network in $QX_NETWORK predates NT logons (no ADMINISTRATOR on CHARLIE):"
  echo "remove it and run this script again to create it anew."
  exit 1
fi
"$bin/qxnet" servers

if [ -x "$bin/quorumix" ]; then
  if [ -z "${DISPLAY:-}" ] && [ -z "${WAYLAND_DISPLAY:-}" ] && command -v xvfb-run >/dev/null; then
    echo "No display here: the console runs on a virtual X display (xvfb-run)."
    exec xvfb-run -a "$bin/quorumix" "$@"
  fi
  exec "$bin/quorumix" "$@"
else
  echo "The console is not built yet; the workstation is logged in to the demo network above."
fi
