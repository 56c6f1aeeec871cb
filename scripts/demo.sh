#!/usr/bin/env bash
# Runs the console on the embedded demo network: installs what is missing, builds, creates the
# demo network when it does not exist yet, logs the workstation in as SUPERVISOR on ALPHA and on
# as ADMINISTRATOR on CHARLIE, and starts the console.
#
# Without a display (no DISPLAY, no WAYLAND_DISPLAY) the console runs on a virtual X display
# (Xvfb) with a window manager (openbox: title bars, moving, dialogs placed over their owner),
# served by a VNC server that listens on the loopback interface only; the script prints how to
# reach it through an SSH tunnel.
#
#   scripts/demo.sh [CONSOLE OPTIONS…]   e.g. scripts/demo.sh /noping
#   scripts/demo.sh --check              the no-display path end to end in a scratch home: the
#                                        main window comes up on the virtual display behind the
#                                        VNC server, framed by the window manager, its Exit
#                                        button is pressed, the console must end with 0 and the
#                                        workload must have ended. Used by CI.
#
# A small workload runs in the background while the console runs (qxnet workload: 12 stations on
# ALPHA, 3 on CHARLIE), so that the console shows live users at once; it ends with the script.
#
# QX_BUILD_DIR names an existing build to use instead of build/demo.
set -euo pipefail
top="$(cd "$(dirname "$0")/.." && pwd)"

check=0
if [ "${1:-}" = "--check" ]; then
  check=1
  shift
fi

"$top/scripts/install-deps.sh"

build="${QX_BUILD_DIR:-$top/build/demo}"
if [ -z "${QX_BUILD_DIR:-}" ]; then
  cmake -S "$top" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DQX_BUILD_BENCH=OFF >/dev/null
  cmake --build "$build"
fi
bin="$build/bin"

if [ "$check" -eq 1 ]; then
  # The check leaves the user's own demo network, configuration and display alone.
  scratch="$(mktemp -d)"
  trap 'rm -rf "$scratch"' EXIT
  export XDG_DATA_HOME="$scratch/data" XDG_CONFIG_HOME="$scratch/config"
  export XDG_CACHE_HOME="$scratch/cache" XDG_RUNTIME_DIR="$scratch/run"
  mkdir -p -m 700 "$XDG_RUNTIME_DIR"
  unset DISPLAY WAYLAND_DISPLAY QX_NETWORK QX_REQUESTER
fi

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

# A small workload in the background, so that the console shows live users at once: stations of
# the demo's users on ALPHA and on CHARLIE start the demo's programs at random (granted, queued,
# refused). It ends with the script: when the console ends, on Ctrl+C, and on the check's path.
workload_dir="$(mktemp -d)"
workload_pids=()
start_workload() {
  # The demo's users have no password: one empty line on standard input.
  printf '\n' | "$bin/qxnet" workload "$@" --minutes 240 --password-stdin \
    >"$workload_dir/workload-$1.log" 2>&1 &
  workload_pids+=("$!")
}
stop_workload() {
  [ "${#workload_pids[@]}" -eq 0 ] && return 0
  kill -TERM "${workload_pids[@]}" 2>/dev/null || true
  # SIGTERM ends every use and logs the stations out; a workload that has not ended in 10 s
  # is killed (its stations are swept with its process).
  for _ in $(seq 100); do
    alive=0
    for pid in "${workload_pids[@]}"; do kill -0 "$pid" 2>/dev/null && alive=1; done
    [ "$alive" -eq 0 ] && break
    sleep 0.1
  done
  kill -KILL "${workload_pids[@]}" 2>/dev/null || true
  wait "${workload_pids[@]}" 2>/dev/null || true
  workload_pids=()
}
trap 'stop_workload; rm -rf "$workload_dir"; [ -n "${scratch:-}" ] && rm -rf "$scratch"; true' EXIT
start_workload ALPHA --users 12 --pace 10
start_workload CHARLIE --users 3 --pace 10 --program 'SYS:\APPS\WINWORD\WINWORD.EXE' \
  --program 'SYS:\PUBLIC\DOS\COMMAND.COM'
echo "Workload started: 12 stations on ALPHA and 3 on CHARLIE (logs in $workload_dir)"

if [ ! -x "$bin/quorumix" ]; then
  echo "The console is not built yet; the workstation is logged in to the demo network above."
  exit 0
fi
if [ -n "${DISPLAY:-}" ] || [ -n "${WAYLAND_DISPLAY:-}" ]; then
  # Not exec: the workload ends when the console does.
  "$bin/quorumix" "$@" && status=0 || status=$?
  exit "$status"
fi

# --- No display: Xvfb on a free display number, x11vnc on loopback in front of it. -----------
port_in_use() { (exec 3<>"/dev/tcp/127.0.0.1/$1") 2>/dev/null; }

display=99
while [ -e "/tmp/.X11-unix/X$display" ] || [ -e "/tmp/.X$display-lock" ]; do
  display=$((display + 1))
done
port=5900
while port_in_use "$port"; do port=$((port + 1)); done

vnc_dir="$(mktemp -d)"
cleanup() {
  stop_workload
  rm -rf "$workload_dir"
  [ -n "${vnc_pid:-}" ] && kill "$vnc_pid" 2>/dev/null || true
  [ -n "${wm_pid:-}" ] && kill "$wm_pid" 2>/dev/null || true
  [ -n "${xvfb_pid:-}" ] && kill "$xvfb_pid" 2>/dev/null || true
  wait 2>/dev/null || true
  rm -rf "$vnc_dir"
  [ -n "${scratch:-}" ] && rm -rf "$scratch"
  return 0
}
trap cleanup EXIT

# Xvfb takes no TCP connections; clients reach it through its local socket only.
Xvfb ":$display" -screen 0 1280x800x24 -nolisten tcp >"$vnc_dir/xvfb.log" 2>&1 &
xvfb_pid=$!
for _ in $(seq 100); do
  [ -e "/tmp/.X11-unix/X$display" ] && break
  kill -0 "$xvfb_pid" 2>/dev/null || { cat "$vnc_dir/xvfb.log" >&2; exit 1; }
  sleep 0.1
done
export DISPLAY=":$display"

# A window manager, so that the user behind the VNC viewer works as on a desktop: windows get
# title bars and can be moved, dialogs are placed over the window they belong to. Openbox with
# its own configuration (/etc/xdg/openbox/rc.xml, or the user's), without a session manager
# or autostart; the console starts once it manages the screen.
openbox --sm-disable >"$vnc_dir/openbox.log" 2>&1 &
wm_pid=$!
for _ in $(seq 100); do
  xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q 'window id' && break
  kill -0 "$wm_pid" 2>/dev/null || { cat "$vnc_dir/openbox.log" >&2; exit 1; }
  sleep 0.1
done

# The VNC session is protected by a password made for this run and shown only here.
password="$(head -c 12 /dev/urandom | od -An -tx1 | tr -d ' \n' | cut -c1-8)"
x11vnc -storepasswd "$password" "$vnc_dir/passwd" >/dev/null 2>&1
chmod 600 "$vnc_dir/passwd"
x11vnc -display "$DISPLAY" -localhost -rfbport "$port" -rfbauth "$vnc_dir/passwd" -forever \
  -shared -quiet -nolookup -noipv6 >"$vnc_dir/x11vnc.log" 2>&1 &
vnc_pid=$!
for _ in $(seq 100); do
  port_in_use "$port" && break
  kill -0 "$vnc_pid" 2>/dev/null || { cat "$vnc_dir/x11vnc.log" >&2; exit 1; }
  sleep 0.1
done

cat <<EOF

No display here: the console runs on the virtual display $DISPLAY, served by a VNC server that
listens on 127.0.0.1:$port only. From your own machine:

    ssh -L 5900:localhost:$port $(id -un)@$(hostname)

then open a VNC viewer on localhost:5900 with the password $password
The console ends when you close its main window (or press Ctrl+C here).

EOF

if [ "$check" -eq 0 ]; then
  "$bin/quorumix" "$@" && status=0 || status=$?
  exit "$status"
fi

# --- The check: the main window is up, the Exit button ends the console cleanly. -------------
"$bin/quorumix" "$@" >"$vnc_dir/console.log" 2>&1 &
console_pid=$!
window=""
for _ in $(seq 150); do
  window="$(xdotool search --name '^Quorumix on Server ALPHA$' 2>/dev/null | head -n 1 || true)"
  [ -n "$window" ] && break
  kill -0 "$console_pid" 2>/dev/null || break
  sleep 0.2
done
if [ -z "$window" ]; then
  echo "demo check: the console's main window did not come up" >&2
  cat "$vnc_dir/console.log" >&2
  kill "$console_pid" 2>/dev/null || true
  exit 1
fi
echo "demo check: main window $(xwininfo -id "$window" | awk '/geometry/ {print $2}') is up on $DISPLAY"
# The window manager frames it: _NET_FRAME_EXTENTS (left, right, top, bottom) with a title bar.
title_bar=""
for _ in $(seq 50); do
  title_bar="$(xprop -id "$window" _NET_FRAME_EXTENTS 2>/dev/null | awk -F', ' '/=/ {print $3}')"
  [ -n "$title_bar" ] && break
  sleep 0.1
done
if [ -z "$title_bar" ] || [ "$title_bar" -le 0 ]; then
  echo "demo check: the window manager does not frame the main window" >&2
  cat "$vnc_dir/openbox.log" >&2
  kill "$console_pid" 2>/dev/null || true
  exit 1
fi
echo "demo check: the window manager frames it with a title bar of $title_bar pixels"
# Every socket listening on the VNC port is bound to 127.0.0.1 (the kernel's table, in hex).
hexport="$(printf '%04X' "$port")"
listeners="$(awk -v p=":$hexport" '$4 == "0A" && index($2, p) {print $2}' /proc/net/tcp /proc/net/tcp6)"
if [ -z "$listeners" ] || printf '%s\n' "$listeners" | grep -qv "^0100007F:$hexport$"; then
  echo "demo check: the VNC server listens beyond loopback: $listeners" >&2
  kill "$console_pid" 2>/dev/null || true
  exit 1
fi
echo "demo check: the VNC server listens on 127.0.0.1:$port only"
# The toolbar's first button is Exit; the toolbar fills the top of the main window.
xdotool mousemove --window "$window" 20 40 click 1
for _ in $(seq 100); do
  kill -0 "$console_pid" 2>/dev/null || break
  sleep 0.1
done
if kill -0 "$console_pid" 2>/dev/null; then
  echo "demo check: the console did not end after Exit" >&2
  kill "$console_pid"
  exit 1
fi
wait "$console_pid" && status=0 || status=$?
if [ "$status" -ne 0 ]; then
  echo "demo check: the console ended with $status" >&2
  cat "$vnc_dir/console.log" >&2
  exit 1
fi
echo "demo check: the console ended cleanly (exit 0)"
for pid in "${workload_pids[@]}"; do
  if ! kill -0 "$pid" 2>/dev/null; then
    echo "demo check: a workload ended before the console" >&2
    cat "$workload_dir"/*.log >&2
    exit 1
  fi
done
stop_workload
for log in "$workload_dir"/*.log; do
  if ! grep -q "^stopped: .* stations logged out, every use ended" "$log"; then
    echo "demo check: a workload did not end cleanly" >&2
    cat "$log" >&2
    exit 1
  fi
done
echo "demo check: the workload ended with the console, its stations logged out"
