#!/usr/bin/env bash
# How soon SIGTERM and SIGINT end each mode while the plate is still decoding: a progressive JPEG
# of 32 megapixels of noise (about 2.5 s to decode in Release) as the plate beside a copy of the
# program, the signal sent half a second after the program has its handler in place, the time
# taken from the signal to the program's end (the shell's own wait, no polling). Starts an Xvfb
# of its own for the hack and the saver. Prints the median of RUNS runs for each mode and signal.
# Then the same against display servers that never answer: an X display and a Wayland socket
# that take the connection and say nothing, SIGTERM sent once the program has connected and waits
# for the answer (at most the 5 s answer limit).
# Environment: GLADEWEND (default build-bench/gladewend, made by script/bench), RUNS (default 5).
set -euo pipefail
cd "$(dirname "$0")/.."
prog=${GLADEWEND:-build-bench/gladewend}
[ -x "$prog" ] || { echo "stop_latency: build the program with script/bench (or cmake --build --preset bench)" >&2; exit 1; }
source tests/e2e/xvfb.sh
work=$(mktemp -d)
XVFB_PID=""
SILENT_PID=""
trap '[ -n "$XVFB_PID" ] && kill "$XVFB_PID" 2>/dev/null; [ -n "$SILENT_PID" ] && kill "$SILENT_PID" 2>/dev/null; rm -rf "$work"' EXIT
xvfb_start 1280x720x24 "$work" -br || { echo "stop_latency: Xvfb did not start: $(cat "$work/xvfb.log")" >&2; exit 1; }
cp "$prog" "$work/gladewend"
/usr/bin/python3 -c 'import sys
from PIL import Image
Image.effect_noise((8192, 4096), 60).save(sys.argv[1], "JPEG", progressive=True, quality=75)' "$work/plate.png" ||
  { echo "stop_latency: could not write the plate (is python3-pil installed?)" >&2; exit 1; }
set -m  # each run its own process group: a background job would otherwise ignore SIGINT

# Waits until the process $1 catches signal $2 (read from /proc).
wait_catching() {
  local bit=$(($(kill -l "$2") - 1)) mask
  for _ in $(seq 500); do
    mask=$(awk '/^SigCgt/ { print $2 }' "/proc/$1/status" 2>/dev/null) || return 1
    [ -n "$mask" ] && (((0x$mask >> bit) & 1)) && return 0
    sleep 0.01
  done
  return 1
}

printf '%-12s %-7s %s\n' mode signal "ms from the signal to the end (median of ${RUNS:-5})"
for mode in capture root windowed; do
  for signal in TERM INT; do
    times=()
    for _ in $(seq "${RUNS:-5}"); do
      rm -rf "$work/out"
      case $mode in
        capture) "$work/gladewend" --capture "$work/out" 64x36 1 >/dev/null 2>&1 & ;;
        *) "$work/gladewend" "--$mode" >/dev/null 2>&1 & ;;
      esac
      pid=$!
      wait_catching "$pid" "$signal" || { echo "stop_latency: $mode never caught SIG$signal" >&2; exit 1; }
      sleep 0.5
      start=$(date +%s%N)
      kill -s "$signal" "$pid"
      wait "$pid" || true
      times+=($((($(date +%s%N) - start) / 1000000)))
    done
    printf '%-12s %-7s %s\n' "$mode" "SIG$signal" "$(printf '%s\n' "${times[@]}" | sort -n | awk '{ a[NR] = $1 } END { print a[int((NR + 1) / 2)] }')"
  done
done

# A server that takes every connection and never answers, at the socket $1 (abstract when it
# begins with @); it prints "accepted" for each.
silent_server() {
  /usr/bin/python3 -u -c 'import socket, sys
s = socket.socket(socket.AF_UNIX)
s.bind(sys.argv[1].replace("@", "\0", 1))
s.listen(64)
print("ready")
kept = []
while True:
    kept.append(s.accept()[0])
    print("accepted")' "$1" >"$work/silent.out" &
  SILENT_PID=$!
  for _ in $(seq 100); do grep -q ready "$work/silent.out" 2>/dev/null && return; sleep 0.05; done
  echo "stop_latency: the silent server did not start" >&2
  exit 1
}

# The first free X display number from 90 on, neither a file nor an abstract name in use.
free_display() {
  local n
  for n in $(seq 90 400); do
    [ -e "/tmp/.X11-unix/X$n" ] || grep -q "@/tmp/.X11-unix/X$n\$" /proc/net/unix || { echo "$n"; return; }
  done
}

echo
printf '%-12s %-9s %s\n' mode display "ms from SIGTERM, while waiting for the display's answer, to the end (median of ${RUNS:-5})"
n=$(free_display)
for display in x11 wayland; do
  if [ "$display" = x11 ]; then
    silent_server "@/tmp/.X11-unix/X$n"
    modes="saver windowed root window-id"
  else
    silent_server "$work/wayland-silent"
    modes="saver windowed"
  fi
  connected=0
  for mode in $modes; do
    times=()
    for _ in $(seq "${RUNS:-5}"); do
      case $mode in
        saver) args=() ;;
        window-id) args=(-window-id 0x200001) ;;
        *) args=("--$mode") ;;
      esac
      if [ "$display" = x11 ]; then
        env -u WAYLAND_DISPLAY -u WAYLAND_SOCKET DISPLAY=":$n" "$work/gladewend" "${args[@]}" >/dev/null 2>&1 &
      else
        env -u DISPLAY -u WAYLAND_SOCKET XDG_RUNTIME_DIR="$work" WAYLAND_DISPLAY=wayland-silent \
          "$work/gladewend" "${args[@]}" >/dev/null 2>&1 &
      fi
      pid=$!
      connected=$((connected + 1))
      for _ in $(seq 400); do [ "$(grep -c accepted "$work/silent.out")" -ge "$connected" ] && break; sleep 0.01; done
      [ "$(grep -c accepted "$work/silent.out")" -ge "$connected" ] ||
        { echo "stop_latency: $mode never connected to the silent $display display" >&2; exit 1; }
      sleep 0.5  # waiting for the answer
      start=$(date +%s%N)
      kill -s TERM "$pid"
      wait "$pid" || true
      times+=($((($(date +%s%N) - start) / 1000000)))
    done
    printf '%-12s %-9s %s\n' "$mode" "$display" "$(printf '%s\n' "${times[@]}" | sort -n | awk '{ a[NR] = $1 } END { print a[int((NR + 1) / 2)] }')"
  done
  kill "$SILENT_PID"
  wait "$SILENT_PID" 2>/dev/null || true
  SILENT_PID=""
done
