#!/usr/bin/env bash
# Installs the Debian packages the build, the tests and the console need, when they are missing
# (xvfb, x11vnc, xdotool and x11-utils serve the console on a machine without a display).
set -euo pipefail

packages=(
  cmake ninja-build g++ pkg-config
  libsqlite3-dev sqlite3
  libgtest-dev libgmock-dev libbenchmark-dev
  qt6-base-dev qt6-base-dev-tools qt6-svg-dev libgl-dev
  libssl-dev nlohmann-json3-dev libcli11-dev
  fonts-dejavu-core
  poppler-utils
  cups-daemon cups-client   # a private print scheduler for the printing tests (scripts/with_private_cups.sh)
  xvfb x11vnc xdotool x11-utils
  libx11-dev libxtst-dev    # the acceptance suite's X client: windows, pictures, XTest input
  clang libclang-rt-14-dev  # the fuzz harnesses (libFuzzer) of fuzz/, scripts/fuzz.sh
  python3                   # fuzz/record_frames.py, which records the frames of the corpora
  time                      # GNU time: CPU and memory of bench/run_workload_bench.sh
)

missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
[ ${#missing[@]} -eq 0 ] && exit 0

echo "Installing: ${missing[*]}"
if [ "$(id -u)" -eq 0 ]; then sudo=(); else sudo=(sudo); fi
export DEBIAN_FRONTEND=noninteractive
"${sudo[@]}" apt-get update -qq
"${sudo[@]}" apt-get install -y -qq --no-install-recommends "${missing[@]}"
