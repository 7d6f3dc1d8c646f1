#!/usr/bin/env bash
# What the saver costs while it runs: starts an Xvfb of its own (1920x1080, 24 bits), runs the
# full-screen saver (build-bench/gladewend, made by script/bench) for 30 s, and prints its CPU
# use over those seconds as a share of one core (utime + stime from /proc), the X server's share
# over the same seconds, and the saver's peak resident memory (VmHWM, read just before a key
# press ends it). Then the same saver again while the X server's own screen saver is on
# (`xset s activate`, as when the display blanks), when it should draw nothing. Then the saver
# at 15 frames a second (-delay 66666) beside the default 30, at 1920x1080 and, on a second Xvfb,
# at 3840x2160, with each pair's ratio. Then the same
# for the hack drawing on the root window (-root), as a daemon runs it, ended by SIGTERM; then
# the peak resident memory of a default capture run at 1920x1080, from /usr/bin/time -v. Last,
# on a real Xorg with the dummy driver (as root only), the saver on one monitor of 1920x1080, on
# one of 1280x720, and on both side by side, each measured the same way, with the sum of the two
# single ones beside the pair's figure. Then on Wayland (as root only, where sway is
# installed): a headless sway with one 1920x1080 output, then with that and a 1280x720 one, the
# saver drawing through its own Wayland presenter, measured the same way beside the
# compositor's share.
# The sizes' table: on an Xvfb of 3840x2160, the hack in a daemon's window (-window-id, a window
# of bench_window) of 320x240 (the daemons' preview), 640x480, 1280x720, 1920x1080 and
# 3840x2160, and the full-screen saver on that server, each measured SIZE_ROUNDS times in turn for
# SAVER_SECONDS / SIZE_ROUNDS, so that a change of the machine's load falls on every row alike;
# each row's share and its ratio to 1280x720.
# Environment: GLADEWEND (the program, default build-bench/gladewend), SAVER_SECONDS (30),
# SIZE_ROUNDS (3), SIZES_ONLY (1: the sizes' table alone).
set -euo pipefail
cd "$(dirname "$0")/.."
prog=${GLADEWEND:-build-bench/gladewend}
window_tool=$(dirname "$prog")/bench_window
seconds=${SAVER_SECONDS:-30}
size_rounds=${SIZE_ROUNDS:-3}
sizes_only=${SIZES_ONLY:-0}
settle=2  # s after the window appears: the plate is loaded and frames are flowing

[ -x "$prog" ] || { echo "saver_cpu: no program at $prog; build it with script/bench" >&2; exit 1; }
[ -x "$window_tool" ] || { echo "saver_cpu: no $window_tool; build it with script/bench" >&2; exit 1; }
for tool in Xvfb xdotool /usr/bin/time; do
  command -v "$tool" >/dev/null || { echo "saver_cpu: $tool is missing; run script/bootstrap test" >&2; exit 1; }
done

source tests/e2e/xorg_dummy.sh
source tests/e2e/xvfb.sh
source tests/e2e/sway_headless.sh
work=$(mktemp -d)
xvfb_pid="" saver_pid="" hack_pid="" window_pid=""
cleanup() {
  [ -n "$saver_pid" ] && kill "$saver_pid" 2>/dev/null
  [ -n "$hack_pid" ] && kill "$hack_pid" 2>/dev/null
  [ -n "$window_pid" ] && kill "$window_pid" 2>/dev/null
  [ -n "$xvfb_pid" ] && kill "$xvfb_pid" 2>/dev/null
  xorg_dummy_stop
  sway_headless_stop
  rm -rf "$work"
}
trap cleanup EXIT
fail() {
  echo "saver_cpu: $*" >&2
  exit 1
}

# CPU time of a process in clock ticks: fields 14 and 15 of its stat line, counted after the
# command name, which may hold blanks.
cpu_ticks() {
  local stat
  stat=$(<"/proc/$1/stat") || fail "process $1 vanished"
  stat=${stat##*) }
  read -r -a f <<<"$stat"
  echo $((f[11] + f[12]))
}

# Watches process $1 and the X server ($server_pid) for $2 seconds (default $seconds); sets CPU
# and XCPU (percent of one core over that wall-clock time), HWM (the process's peak resident
# memory so far, in MiB), and TICKS, XTICKS and WALL, the raw figures behind them.
measure() {
  local ticks0 x0 t0 ticks1 x1 t1 hz
  ticks0=$(cpu_ticks "$1") x0=$(cpu_ticks "$server_pid") t0=$(date +%s.%N)
  sleep "${2:-$seconds}"
  ticks1=$(cpu_ticks "$1") x1=$(cpu_ticks "$server_pid") t1=$(date +%s.%N)
  hz=$(getconf CLK_TCK)
  TICKS=$((ticks1 - ticks0)) XTICKS=$((x1 - x0))
  WALL=$(awk -v a="$t0" -v b="$t1" 'BEGIN { printf "%.3f", b - a }')
  CPU=$(awk -v d="$TICKS" -v hz="$hz" -v w="$WALL" 'BEGIN { printf "%.1f", 100 * d / hz / w }')
  XCPU=$(awk -v d="$XTICKS" -v hz="$hz" -v w="$WALL" 'BEGIN { printf "%.1f", 100 * d / hz / w }')
  HWM=$(awk '/^VmHWM:/ { printf "%.1f", $2 / 1024 }' "/proc/$1/status")
}

# The hack in a daemon's window of $1 (WxH) on the current X server, measured for $2 seconds
# after it settles; adds its ticks, the server's and the wall-clock time to the size's sums.
declare -A size_ticks size_xticks size_wall
measure_hack_in_window() {
  rm -f "$work/window.id"  # the last window's id must not pass for this one's
  "$window_tool" "$1" >"$work/window.id" &
  window_pid=$!
  for _ in $(seq 100); do
    [ -s "$work/window.id" ] && break
    sleep 0.1
  done
  [ -s "$work/window.id" ] || fail "bench_window did not map a $1 window"
  sleep 0.1  # the whole line
  env -u XSCREENSAVER_WINDOW "$prog" -window-id "$(head -n1 "$work/window.id")" >"$work/hack.out" 2>&1 &
  hack_pid=$!
  sleep "$settle"
  kill -0 "$hack_pid" 2>/dev/null || fail "the hack in a $1 window ended early: $(cat "$work/hack.out")"
  measure "$hack_pid" "$2"
  size_ticks[$1]=$((${size_ticks[$1]:-0} + TICKS))
  size_xticks[$1]=$((${size_xticks[$1]:-0} + XTICKS))
  size_wall[$1]=$(awk -v a="${size_wall[$1]:-0}" -v b="$WALL" 'BEGIN { printf "%.3f", a + b }')
  kill -TERM "$hack_pid"
  local status=0
  wait "$hack_pid" || status=$?
  hack_pid=""
  [ "$status" -eq 0 ] || fail "the hack in a $1 window ended with status $status at SIGTERM: $(cat "$work/hack.out")"
  kill -TERM "$window_pid"
  wait "$window_pid" 2>/dev/null || true
  window_pid=""
}

# The sizes' table, on an Xvfb of 3840x2160 of its own: every size in turn, round after round.
SIZES=(320x240 640x480 1280x720 1920x1080 3840x2160)
size_lines=()
measure_sizes() {
  local started=0 round size hz
  xvfb_start 3840x2160x24 "$work" || started=$?
  xvfb_pid=$XVFB_PID
  [ "$started" -eq 0 ] || fail "Xvfb at 3840x2160 did not start: $(cat "$work/xvfb.log")"
  server_pid=$xvfb_pid
  local measure_for
  measure_for=$(awk -v s="$seconds" -v r="$size_rounds" 'BEGIN { printf "%.3f", s / r }')
  for ((round = 0; round < size_rounds; ++round)); do
    for size in "${SIZES[@]}"; do
      measure_hack_in_window "$size" "$measure_for"
    done
    SAVER_ARGS=()
    measure_saver 1
    size_ticks[saver]=$((${size_ticks[saver]:-0} + TICKS))
    size_xticks[saver]=$((${size_xticks[saver]:-0} + XTICKS))
    size_wall[saver]=$(awk -v a="${size_wall[saver]:-0}" -v b="$WALL" 'BEGIN { printf "%.3f", a + b }')
  done
  kill "$xvfb_pid"
  wait "$xvfb_pid" 2>/dev/null || true
  xvfb_pid=""
  hz=$(getconf CLK_TCK)
  local base
  base=$(awk -v d="${size_ticks[1280x720]}" -v hz="$hz" -v w="${size_wall[1280x720]}" 'BEGIN { print 100 * d / hz / w }')
  size_lines+=("the hack in a daemon's window (-window-id) of each size on a 3840x2160 Xvfb, and the full-screen saver there (saver 4K), $size_rounds rounds of $(awk -v s="$seconds" -v r="$size_rounds" 'BEGIN { printf "%g", s / r }') s each:")
  size_lines+=("$(printf '%-10s %9s %14s %12s' window 'CPU %' 'X server %' 'x 1280x720')")
  for size in "${SIZES[@]}" saver; do
    size_lines+=("$(awk -v size="$([ "$size" = saver ] && echo "saver 4K" || echo "$size")" -v d="${size_ticks[$size]}" -v xd="${size_xticks[$size]}" -v hz="$hz" \
      -v w="${size_wall[$size]}" -v base="$base" 'BEGIN {
      cpu = 100 * d / hz / w
      printf "%-10s %9.1f %14.1f %12.2f", size, cpu, 100 * xd / hz / w, (base > 0 ? cpu / base : 0) }')")
  done
}



# The saver's windows that are shown: on X11 as xdotool finds them, on Wayland as sway lists them.
on_wayland=0
shown_windows() {
  if [ "$on_wayland" = 1 ]; then
    swaymsg -t get_tree -r 2>/dev/null | jq '[.. | objects | select(.app_id? == "gladewend" and .visible)] | length'
  else
    { xdotool search --onlyvisible --name "Glade Wend" 2>/dev/null || true; } | wc -l
  fi
}

press_key() {
  if [ "$on_wayland" = 1 ]; then wtype -s 600 -k q; else xdotool key q; fi
}

# Runs the full-screen saver until it shows $1 windows, measures it, and ends it with a key.
# With "dark" as $2, the X server's screen saver is switched on for the measurement.
measure_saver() {
  "$prog" "${SAVER_ARGS[@]}" >"$work/saver.out" 2>&1 &
  saver_pid=$!
  local shown=0
  for _ in $(seq 200); do
    shown=$(shown_windows)
    [ "$shown" -ge "$1" ] && break
    sleep 0.1
  done
  [ "$shown" -eq "$1" ] || fail "the saver showed $shown windows, not $1: $(cat "$work/saver.out")"
  sleep "$settle"
  if [ "${2:-}" = dark ]; then
    xset s activate
    sleep 1  # the saver notices at once, or at its next look a second later
  fi
  measure "$saver_pid" "${measure_for:-$seconds}"
  [ "${2:-}" = dark ] && xset s reset
  press_key
  for _ in $(seq 100); do
    kill -0 "$saver_pid" 2>/dev/null || break
    sleep 0.1
  done
  kill -0 "$saver_pid" 2>/dev/null && fail "the saver did not end at a key press"
  local status=0
  wait "$saver_pid" || status=$?
  saver_pid=""
  [ "$status" -eq 0 ] || fail "the saver ended with status $status: $(cat "$work/saver.out")"
}

if [ "$sizes_only" = 1 ]; then
  measure_sizes
  printf "%s\n" "${size_lines[@]}"
  exit 0
fi

started=0
xvfb_start 1920x1080x24 "$work" || started=$?
xvfb_pid=$XVFB_PID
[ "$started" -eq 0 ] || fail "Xvfb did not start: $(cat "$work/xvfb.log")"

SAVER_ARGS=()
server_pid=$xvfb_pid
measure_saver 1
saver_line="saver, full screen 1920x1080 at 30 fps under Xvfb, $seconds s: CPU $CPU % of one core (the X server $XCPU %); peak RSS $HWM MiB"
lit_cpu=$CPU
measure_saver 1 dark
dark_line="saver, the same while the X server's screen saver is on (xset s activate), $seconds s: CPU $CPU % of one core (the X server $XCPU %); lit $lit_cpu %"

# The frame rate a laptop may ask for: -delay 66666 (15 frames a second) beside the default, at
# 1920x1080 on this server and at 3840x2160 on one of its own.
delay_lines=()
# Measures the default saver and the one with -delay 66666 at the current server's size $1.
measure_delay_pair() {
  SAVER_ARGS=()
  measure_saver 1
  local full=$CPU full_x=$XCPU
  SAVER_ARGS=(-delay 66666)
  measure_saver 1
  SAVER_ARGS=()
  delay_lines+=("$(awk -v size="$1" -v a="$full" -v ax="$full_x" -v b="$CPU" -v bx="$XCPU" -v s="$seconds" 'BEGIN {
    printf "saver %s, %s s: 30 fps (default) CPU %.1f %% (the X server %.1f %%); -delay 66666 (15 fps) CPU %.1f %% (the X server %.1f %%); ratio %.2f", size, s, a, ax, b, bx, (a > 0 ? b / a : 0) }')")
}
measure_delay_pair 1920x1080

env -u XSCREENSAVER_WINDOW "$prog" -root >"$work/hack.out" 2>&1 &
hack_pid=$!
sleep "$settle"
kill -0 "$hack_pid" 2>/dev/null || fail "the hack ended early: $(cat "$work/hack.out")"
measure "$hack_pid"
hack_line="hack on the 1920x1080 root window (-root), $seconds s: CPU $CPU % of one core (the X server $XCPU %); peak RSS $HWM MiB"
kill -TERM "$hack_pid"
status=0
wait "$hack_pid" || status=$?
hack_pid=""
[ "$status" -eq 0 ] || fail "the hack ended with status $status at SIGTERM: $(cat "$work/hack.out")"

/usr/bin/time -v "$prog" --capture "$work/capture" 1920x1080 >"$work/capture.out" 2>"$work/capture.time" ||
  fail "capture failed: $(cat "$work/capture.out" "$work/capture.time")"
capture_kb=$(awk -F': ' '/Maximum resident set size/ { print $2 }' "$work/capture.time")
capture_s=$(awk -F': ' '/Elapsed \(wall clock\)/ { print $2 }' "$work/capture.time")

kill "$xvfb_pid"
wait "$xvfb_pid" 2>/dev/null || true
xvfb_pid=""

started=0
xvfb_start 3840x2160x24 "$work" || started=$?
xvfb_pid=$XVFB_PID
[ "$started" -eq 0 ] || fail "Xvfb at 3840x2160 did not start: $(cat "$work/xvfb.log")"
server_pid=$xvfb_pid
measure_delay_pair 3840x2160
kill "$xvfb_pid"
wait "$xvfb_pid" 2>/dev/null || true
xvfb_pid=""

measure_sizes

# Several monitors: Xorg's dummy driver with two RandR outputs, which Xvfb cannot show.
monitor_lines=()
if [ "$(id -u)" -ne 0 ]; then
  monitor_lines+=("monitors: skipped; Xorg with the dummy driver needs root")
else
  xorg_dummy_start "$work/xorg" || fail "Xorg did not start"
  server_pid=$XORG_PID
  declare -A cpu
  for layout in "1920x1080" "1280x720" "1920x1080 1280x720"; do
    xorg_dummy_layout $layout >/dev/null || fail "xrandr could not set $layout"
    set -- $layout
    measure_saver $#
    cpu[$layout]=$CPU
    monitor_lines+=("saver on $(sed 's/ / + /' <<<"$layout") (Xorg dummy), $seconds s: CPU $CPU % of one core (the X server $XCPU %); peak RSS $HWM MiB")
  done
  monitor_lines+=("$(awk -v a="${cpu[1920x1080]}" -v b="${cpu[1280x720]}" -v both="${cpu[1920x1080 1280x720]}" 'BEGIN {
    printf "two monitors: %.1f %% against %.1f %% for the two rides alone (ratio %.2f)", both, a + b, both / (a + b) }')")
fi

# Wayland: the same saver through its own presenter, on a compositor that renders in software.
wayland_lines=()
if [ "$(id -u)" -ne 0 ] || ! command -v sway >/dev/null; then
  wayland_lines+=("wayland: skipped; a headless sway needs sway installed and root (to run it as another user)")
else
  on_wayland=1
  for layout in "1920x1080" "1920x1080 1280x720"; do
    # shellcheck disable=SC2086 # one output per word
    sway_headless_start $layout || fail "sway did not start: $(tail -n 20 "$SWAY_RUNTIME/sway.log")"
    server_pid=$SWAY_PID
    set -- $layout
    measure_saver $#
    wayland_lines+=("saver on $(sed 's/ / + /' <<<"$layout") (headless sway, Wayland, shared memory), $seconds s: CPU $CPU % of one core (the compositor $XCPU %); peak RSS $HWM MiB")
    sway_headless_stop
  done
fi

echo "$saver_line"
echo "$dark_line"
printf "%s\n" "${delay_lines[@]}"
printf "%s\n" "${size_lines[@]}"
echo "$hack_line"
awk -v cap="$capture_kb" -v caps="$capture_s" 'BEGIN {
  printf "capture 1920x1080, default 14 s (840 frames, 5 PNGs), %s wall: peak RSS %.1f MiB\n", caps, cap / 1024
}'
printf "%s\n" "${monitor_lines[@]}"
printf "%s\n" "${wayland_lines[@]}"
