#!/usr/bin/env bash
# Runs a command with a private CUPS scheduler of its own as the default printer, so that the
# console's printing is tested through the real print system: Qt → libcups → cupsd → backend.
#
#   scripts/with_private_cups.sh COMMAND [ARG...]
#
# The scheduler lives in a fresh directory, listens on a Unix socket there only (no TCP port,
# no browsing, no web interface) and has one queue, QX_CAPTURE, the default. Its backend writes
# every job it is given, as the print system hands it over, to $QX_CUPS_CAPTURE_DIR/job-N.
# COMMAND runs with CUPS_SERVER pointing at the socket and QX_CUPS_CAPTURE_DIR set; the
# scheduler is stopped and its directory removed when COMMAND ends (its status is passed on).
#
# Without cupsd on this machine the command still runs, with QX_CUPS_UNAVAILABLE=1, so a test
# can say why it skips (scripts/install-deps.sh installs cups-daemon and cups-client).
set -euo pipefail

if [[ $# -eq 0 ]]; then
    echo "usage: $0 COMMAND [ARG...]" >&2
    exit 2
fi

CUPSD=$(command -v cupsd || true)
[[ -z "$CUPSD" && -x /usr/sbin/cupsd ]] && CUPSD=/usr/sbin/cupsd
LPADMIN=$(command -v lpadmin || true)
[[ -z "$LPADMIN" && -x /usr/sbin/lpadmin ]] && LPADMIN=/usr/sbin/lpadmin
if [[ -z "$CUPSD" || -z "$LPADMIN" ]]; then
    QX_CUPS_UNAVAILABLE=1 exec "$@"
fi

ROOT=$(mktemp -d "${TMPDIR:-/tmp}/qx-cups.XXXXXX")
PID=
cleanup() {
    if [[ -n "$PID" ]] && kill -0 "$PID" 2>/dev/null; then
        kill "$PID" 2>/dev/null || true
        for _ in $(seq 1 50); do kill -0 "$PID" 2>/dev/null || break; sleep 0.1; done
        kill -9 "$PID" 2>/dev/null || true
    fi
    rm -rf "$ROOT"
}
trap cleanup EXIT

mkdir -p "$ROOT"/{conf,spool,cache,state,log,bin/backend,jobs}
chmod 0755 "$ROOT"
# The backend runs as the scheduler's unprivileged user; the capture folder is its only place
# to write.
chmod 1777 "$ROOT/jobs"

cat >"$ROOT/conf/cupsd.conf" <<EOF
Listen $ROOT/cups.sock
LogLevel warn
WebInterface No
Browsing No
DefaultAuthType None
<Location />
  Order allow,deny
  Allow all
</Location>
<Location /admin>
  Order allow,deny
  Allow all
</Location>
<Policy default>
  JobPrivateAccess default
  JobPrivateValues default
  SubscriptionPrivateAccess default
  SubscriptionPrivateValues default
  <Limit All>
    Order deny,allow
  </Limit>
</Policy>
EOF

cat >"$ROOT/conf/cups-files.conf" <<EOF
ServerRoot $ROOT/conf
RequestRoot $ROOT/spool
CacheDir $ROOT/cache
StateDir $ROOT/state
TempDir $ROOT/spool
ErrorLog $ROOT/log/error_log
AccessLog $ROOT/log/access_log
PageLog $ROOT/log/page_log
ServerBin $ROOT/bin
DataDir /usr/share/cups
EOF

# The scheduler's own helpers, and one backend of ours: "qxcapture:" copies the job to a file.
for helper in /usr/lib/cups/*; do
    [[ "$(basename "$helper")" == backend ]] || ln -s "$helper" "$ROOT/bin/"
done
cat >"$ROOT/bin/backend/qxcapture" <<'EOF'
#!/bin/sh
# Without arguments a backend lists the devices it offers.
if [ $# -eq 0 ]; then echo 'direct qxcapture "Unknown" "Quorumix test capture"'; exit 0; fi
dir="${DEVICE_URI#qxcapture:}"
out="$dir/job-$1"
if [ -n "$6" ]; then cat "$6" >"$out.part"; else cat >"$out.part"; fi
mv "$out.part" "$out"
exit 0
EOF
# A backend readable only by its owner runs as that owner; this one must run as the
# scheduler's user, so it is world-executable and owned by root, as CUPS requires.
chmod 0755 "$ROOT/bin/backend/qxcapture"

"$CUPSD" -f -c "$ROOT/conf/cupsd.conf" -s "$ROOT/conf/cups-files.conf" &
PID=$!
export CUPS_SERVER="$ROOT/cups.sock"
for _ in $(seq 1 100); do
    [[ -S "$CUPS_SERVER" ]] && break
    kill -0 "$PID" 2>/dev/null || { cat "$ROOT/log/error_log" >&2 2>/dev/null; exit 1; }
    sleep 0.1
done
[[ -S "$CUPS_SERVER" ]] || { echo "cupsd did not start" >&2; exit 1; }

# A raw queue: the job arrives as Qt rendered it (PDF). CUPS warns that raw queues are
# deprecated; the warning is expected here.
"$LPADMIN" -p QX_CAPTURE -E -v "qxcapture:$ROOT/jobs" -m raw 2>/dev/null
"$LPADMIN" -d QX_CAPTURE

export QX_CUPS_CAPTURE_DIR="$ROOT/jobs"
set +e
"$@"
status=$?
set -e
exit "$status"
