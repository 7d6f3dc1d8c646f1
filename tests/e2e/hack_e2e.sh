#!/usr/bin/env bash
# End-to-end checks of the hack mode that screen-saver daemons run, and of --help, under a
# private X server. `xprobe create` plays the daemon: it owns a magenta window and takes the
# key, button and motion events on it, as a daemon does.
# Usage: hack_e2e.sh CASE
source "$(dirname "$0")/lib.sh"

MAGENTA="255 0 255"

# Ends the daemon's stand-in and sets RECEIVED to what it got: "keys K buttons B motions M".
end_daemon() {
  kill -TERM "$HOLDER_PID"
  wait "$HOLDER_PID"
  HOLDER_PID=""
  RECEIVED=$(tail -n1 "$WORK/holder")
}

# Screenshots WINDOW (default: the root window) into FILE until no magenta pixel is left,
# that is until the ride covers the whole window; fails after 30 s.
wait_drawn() {
  local file=$1 window=${2:-} near
  for _ in $(seq 60); do
    kill -0 "$APP_PID" 2>/dev/null || fail "the program ended while drawing"
    "$XPROBE" shot "$file" $window || fail "screenshot"
    read -r near _ _ < <("$PNGSTAT" "$file" near $MAGENTA 0)
    [ "$near" = 0 ] && return
    sleep 0.5
  done
  fail "the window was never fully drawn ($near magenta pixels left)"
}

expect_size_and_picture() {
  local file=$1 size=$2 w h sd
  read -r w h _ _ _ sd < <("$PNGSTAT" "$file")
  [ "$w $h" = "$size" ] || fail "screenshot is ${w}x$h, expected ${size/ /x}"
  is_picture "$sd" || fail "the window shows no picture (stddev $sd)"
}

# A user at the keyboard and mouse, with the pointer over the daemon's window: the hack must
# neither end nor take these from the daemon.
play_user() {
  xdotool mousemove 100 100 2>/dev/null
  sleep 0.2
  xdotool key a key Escape click 1 mousemove_relative -- 40 30 2>/dev/null
  xdotool key --window "$WIN" space 2>/dev/null
  expect_running 2 "input ended the hack"
}

expect_daemon_got_input() {
  end_daemon
  local keys buttons motions
  read -r _ keys _ buttons _ motions <<<"$RECEIVED"
  [ "$keys" -ge 3 ] && [ "$buttons" -ge 1 ] && [ "$motions" -ge 1 ] || fail "the daemon's window lost input: $RECEIVED"
}

stop_with() {
  kill "-$1" "$APP_PID"
  expect_exit 0 30
  [ -s "$WORK/stderr" ] && fail "stderr not empty"
  [ -s "$WORK/stdout" ] && fail "stdout not empty"
  return 0
}

case_help() {
  # No display and an impossible video driver: the usage text must not need graphics.
  local out
  for arg in --help -h -H --HELP; do
    out=$(env -u DISPLAY SDL_VIDEODRIVER=no-such-driver "$GLADEWEND" -root "$arg" 2>"$WORK/stderr") || fail "status $? for $arg"
    [ "$(head -n1 <<<"$out")" = "Usage: gladewend [--windowed | -window | --idle MINUTES | -root | -window-id ID |" ] ||
      fail "usage for $arg begins '$(head -n1 <<<"$out")'"
    grep -q -- "--window-id ID" <<<"$out" || grep -q -- "-window-id ID" <<<"$out" || fail "usage names no -window-id"
    [ -s "$WORK/stderr" ] && fail "stderr not empty for $arg"
  done
  return 0
}

case_daemon_window() {
  start_x
  create_window 640x400
  XSCREENSAVER_WINDOW=$WIN start_app "$GLADEWEND" -root
  wait_drawn "$WORK/shot.png" "$WIN"
  expect_size_and_picture "$WORK/shot.png" "640 400"
  keep_shot "$WORK/shot.png" hack_daemon_window.png
  play_user
  stop_with TERM
  expect_daemon_got_input
}

# A server without shared memory (as a display on another machine is): every frame goes over
# the connection instead, and the picture and resizes must still arrive.
case_without_shared_memory() {
  start_x -extension MIT-SHM
  xdpyinfo -queryExtensions 2>/dev/null | grep -q MIT-SHM && fail "the server still offers MIT-SHM"
  create_window 400x300
  start_app "$GLADEWEND" -window-id "$WIN"
  wait_drawn "$WORK/before.png" "$WIN"
  expect_size_and_picture "$WORK/before.png" "400 300"
  xdotool windowsize "$WIN" 520 360
  wait_drawn "$WORK/after.png" "$WIN"
  expect_size_and_picture "$WORK/after.png" "520 360"
  stop_with TERM
}

case_window_id() {
  start_x
  create_window 500x300
  start_app "$GLADEWEND" --Window-Id "$((WIN))"  # decimal this time
  wait_drawn "$WORK/shot.png" "$WIN"
  expect_size_and_picture "$WORK/shot.png" "500 300"
  play_user
  stop_with INT
  expect_daemon_got_input
}

case_root_window() {
  start_x
  env -u XSCREENSAVER_WINDOW "$GLADEWEND" --root >"$WORK/stdout" 2>"$WORK/stderr" &
  APP_PID=$!
  # The root window starts black, not magenta: wait for the picture itself.
  wait_picture "$WORK/root.png"
  expect_size_and_picture "$WORK/root.png" "1280 1024"
  stop_with TERM
}

# SIGHUP, the terminal or the session gone, stops the hack as SIGTERM does: at once, silently.
case_hangup() {
  start_x
  # A SIGHUP ignored from the start (nohup) stays ignored, so it is given its default here.
  env --default-signal=HUP -u XSCREENSAVER_WINDOW "$GLADEWEND" --root >"$WORK/stdout" 2>"$WORK/stderr" &
  APP_PID=$!
  wait_picture "$WORK/root.png"
  stop_with HUP
}

case_follows_resize() {
  start_x
  create_window 400x300
  start_app "$GLADEWEND" -window-id "$WIN"
  wait_drawn "$WORK/before.png" "$WIN"
  xdotool windowsize "$WIN" 720 480
  wait_drawn "$WORK/after.png" "$WIN"
  expect_size_and_picture "$WORK/after.png" "720 480"
  keep_shot "$WORK/after.png" hack_resized.png
  stop_with TERM
}

# Another client grows the window far beyond what can be drawn (X's limit is 32767 a side): the
# hack draws a frame of its largest size, centred, with black around it, and runs on.
case_grown_beyond_drawable() {
  start_x
  create_window 400x300
  start_app "$GLADEWEND" -window-id "$WIN"
  wait_drawn "$WORK/before.png" "$WIN"
  xdotool windowsize "$WIN" 32767 32767
  # The frame's centre lies far off the screen; the screen's part of the window turns black.
  local black total sd
  for _ in $(seq 120); do
    kill -0 "$APP_PID" 2>/dev/null || fail "the hack ended: $(cat "$WORK/stderr")"
    "$XPROBE" shot "$WORK/huge.png" || fail "screenshot"
    read -r black _ total < <("$PNGSTAT" "$WORK/huge.png" near 0 0 0 0)
    [ "$black" -eq "$total" ] && break
    sleep 0.5
  done
  [ "$black" -eq "$total" ] || fail "the window's visible part is not black around the frame"
  # 10000x1000: a frame of 8192x819 at (904, 90), which the screen shows in part.
  xdotool windowsize "$WIN" 10000 1000
  for _ in $(seq 120); do
    kill -0 "$APP_PID" 2>/dev/null || fail "the hack ended: $(cat "$WORK/stderr")"
    "$XPROBE" shot "$WORK/wide.png" || fail "screenshot"
    read -r sd _ < <("$PNGSTAT" "$WORK/wide.png" region 904 90 376 819)
    awk -v sd="$sd" 'BEGIN { exit !(sd > 10) }' && break
    sleep 0.5
  done
  awk -v sd="$sd" 'BEGIN { exit !(sd > 10) }' || fail "no picture where the frame stands (stddev $sd)"
  read -r black _ total < <("$PNGSTAT" "$WORK/wide.png" near 0 0 0 0)
  [ "$black" -ge $((904 * 1024)) ] || fail "only $black pixels are black left of and around the frame"
  keep_shot "$WORK/wide.png" hack_grown.png
  stop_with TERM
}

# The daemon goes, and its window with it, with no signal: the run is over, not failed.
case_window_vanishes() {
  start_x
  create_window 320x200
  start_app "$GLADEWEND" -window-id "$WIN"
  wait_drawn "$WORK/shot.png" "$WIN"
  end_daemon
  expect_quiet_exit
}

expect_quiet_exit() {
  expect_exit 0 10
  [ -s "$WORK/stderr" ] && fail "stderr not empty"
  [ -s "$WORK/stdout" ] && fail "stdout not empty"
  return 0
}

# A daemon deactivating: SIGTERM and the window's destruction back to back, in both orders,
# several rounds each, so that both land at any point of a frame.
stop_and_destroy_rounds() {
  local order round
  for order in term-first destroy-first; do
    for round in 1 2 3; do
      create_window 480x300
      XSCREENSAVER_WINDOW=$WIN start_app "$GLADEWEND" -root
      wait_drawn "$WORK/shot.png" "$WIN"
      sleep "0.0$((round * 3))"  # s; shifts the moment within the frame
      "$XPROBE" end-hack "$APP_PID" "$WIN" "$order" || fail "end-hack $order"
      expect_quiet_exit || fail "$order, round $round"
      end_daemon
    done
  done
}

case_stop_and_destroy() {
  start_x
  stop_and_destroy_rounds
}

# Without shared memory every frame is an XPutImage, which meets the dead window differently.
case_stop_and_destroy_without_shared_memory() {
  start_x -extension MIT-SHM
  stop_and_destroy_rounds
}

# Runs the program with the given arguments and expects status $1 (2 for a command line that
# cannot be used, 1 for what fails at run time) and one stderr line holding $2.
expect_refused() {
  local expected=$1 message=$2
  shift 2
  "$@" >"$WORK/stdout" 2>"$WORK/stderr"
  local status=$?
  [ $status -eq "$expected" ] || fail "status $status, not $expected, for: $*"
  [ "$(wc -l <"$WORK/stderr")" -eq 1 ] || fail "expected one line on stderr for: $*"
  grep -qF -- "$message" "$WORK/stderr" || fail "message for '$*': $(cat "$WORK/stderr")"
  [ -s "$WORK/stdout" ] && fail "stdout not empty for: $*"
  return 0
}

case_bad_window() {
  start_x
  expect_refused 2 "bad X window id '0xZZ'" "$GLADEWEND" -window-id 0xZZ
  expect_refused 2 "bad X window id '12abc'" "$GLADEWEND" --window-id 12abc
  expect_refused 2 "bad X window id '-5'" "$GLADEWEND" --window-id -5
  expect_refused 2 "needs an X window id" "$GLADEWEND" -window-id
  expect_refused 2 "'--window-id=0x1a00007' is not understood" "$GLADEWEND" --window-id=0x1a00007
  expect_refused 1 "X window 0x1fffff0 does not exist" "$GLADEWEND" -window-id 0x1fffff0
  expect_refused 1 "in XSCREENSAVER_WINDOW" env XSCREENSAVER_WINDOW=window-1 "$GLADEWEND" -root
  expect_refused 1 "DISPLAY is not set" env -u DISPLAY "$GLADEWEND" -root
  # C1 controls, in UTF-8 or as a raw 8-bit CSI, reach the terminal only as escapes.
  expect_refused 2 "bad X window id '1\\u009b2J'" "$GLADEWEND" -window-id $'1\xc2\x9b2J'
  expect_refused 2 "bad X window id '\\x9b2J'" "$GLADEWEND" -window-id $'\x9b2J'
  LC_ALL=C grep -q $'\x9b' "$WORK/stderr" && fail "a raw CSI reached stderr"
  return 0
}

"case_$1"
echo "PASS: $1"
