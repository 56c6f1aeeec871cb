#!/usr/bin/env bash
# Installs the Debian packages the build, the tests and the console need, when they are missing
# (xvfb, x11vnc, xdotool, x11-utils and openbox serve the console on a machine without a display).
set -euo pipefail

packages=(
  cmake ninja-build g++ pkg-config
  libsqlite3-dev sqlite3
  libgtest-dev libgmock-dev libbenchmark-dev
  qt6-base-dev qt6-base-dev-tools qt6-svg-dev libgl-dev
  libfontconfig-dev         # platform/ui finds the console's font files through fontconfig
  libssl-dev nlohmann-json3-dev libcli11-dev
  fonts-liberation2         # the console's faces: Liberation Mono, Sans, Serif (metric-compatible
                            # with Courier New, Arial, Times New Roman), loaded by platform/ui
  fonts-dejavu-core         # the face the console's pictures name (resources/), and the family
                            # the tests' own font configurations prefer over the console's faces
                            # (testing/fonts_home.h)
  poppler-utils
  libcups2-dev              # the print system's answer to a job (platform/ui/qt)
  cups-daemon cups-client   # a private print scheduler for the printing tests (scripts/with_private_cups.sh)
  xvfb x11vnc xdotool x11-utils
  openbox                   # the window manager of the demo's virtual display (scripts/demo.sh)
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
