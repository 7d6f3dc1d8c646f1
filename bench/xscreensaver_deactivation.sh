#!/usr/bin/env bash
# How soon the hack is gone after XScreenSaver deactivates, on a loaded machine: XScreenSaver
# runs as the user nobody (it starts no hack as root) on an Xvfb of its own, with Gladewend alone
# in its settings; BUSY busy loops (default 2, one per core) run beside it. Each round activates
# the daemon, lets the hack draw for 2 s, deactivates it and takes the time from the command's
# return until no live Gladewend process is left (one that waits to be reaped counts as gone),
# polled every 5 ms. Prints every round, then how many of ROUNDS (default 20) were within 500 ms.
# Needs root (for the other user) and xscreensaver. XScreenSaver's own log is kept in the
# folder printed last, for the rounds that were slow: "killing xscreensaver-gfx" and
# xscreensaver-gfx's "SIGTERM: unblanking" show how long the daemon itself took.
# Environment: GLADEWEND (default build-bench/gladewend, made by script/bench).
set -uo pipefail
cd "$(dirname "$0")/.."
prog=$(realpath "${GLADEWEND:-build-bench/gladewend}")
rounds=${ROUNDS:-20} busy=${BUSY:-2}
[ -x "$prog" ] || { echo "xscreensaver_deactivation: build the program with script/bench" >&2; exit 1; }
[ "$(id -u)" -eq 0 ] || { echo "xscreensaver_deactivation: run as root (XScreenSaver runs as nobody)" >&2; exit 1; }
command -v xscreensaver >/dev/null || { echo "xscreensaver_deactivation: xscreensaver is not installed" >&2; exit 1; }
source tests/e2e/xvfb.sh
work=$(mktemp -d)
chmod 755 "$work"
XVFB_PID="" BUSY_PIDS=()
trap 'kill "${BUSY_PIDS[@]}" 2>/dev/null; pkill -u nobody -x xscreensaver; [ -n "$XVFB_PID" ] && kill "$XVFB_PID" 2>/dev/null' EXIT
xvfb_start 1280x1024x24 "$work" -ac || { echo "xscreensaver_deactivation: Xvfb did not start" >&2; exit 1; }
home=$work/home
mkdir -p "$home"
printf 'timeout:\t1:00:00\ncycle:\t0\nlock:\tFalse\nfade:\tFalse\nunfade:\tFalse\nsplash:\tFalse\ndpmsEnabled:\tFalse\ngrabDesktopImages:\tFalse\nmode:\tone\nselected:\t0\nprograms:\t"Gladewend" %s -root \\n\\\n\n' "$prog" >"$home/.xscreensaver"
chown -R nobody:nogroup "$home"
as_user() { setpriv --reuid=65534 --regid=65534 --clear-groups env -i PATH=/usr/bin:/bin HOME="$home" DISPLAY="$DISPLAY" "$@"; }
as_user xscreensaver --no-splash --verbose >"$work/xscreensaver.log" 2>&1 &
for _ in $(seq 100); do as_user xscreensaver-command -time >/dev/null 2>&1 && break; sleep 0.2; done
hack() { ps -u nobody -o pid=,stat=,comm= | awk '$3 == "gladewend" && $2 !~ /^Z/ { print $1 }'; }
for _ in $(seq "$busy"); do (while :; do :; done) & BUSY_PIDS+=($!); done
within=0
for round in $(seq "$rounds"); do
  as_user xscreensaver-command -activate >/dev/null 2>&1
  for _ in $(seq 300); do [ -n "$(hack)" ] && break; sleep 0.05; done
  sleep 2
  as_user xscreensaver-command -deactivate >/dev/null 2>&1
  start=$(date +%s%N)
  for _ in $(seq 2000); do [ -z "$(hack)" ] && break; sleep 0.005; done
  ms=$((($(date +%s%N) - start) / 1000000))
  [ "$ms" -le 500 ] && within=$((within + 1))
  echo "round $round: gone $ms ms after deactivation"
  sleep 0.5
done
echo "$within of $rounds within 500 ms, with $busy busy loops; XScreenSaver's log: $work/xscreensaver.log"
