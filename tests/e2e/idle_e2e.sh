#!/usr/bin/env bash
# End-to-end checks of the idle mode (--idle MINUTES) on a bare X server (Xvfb, no screen-saver
# daemon), where it listens to the server's MIT-SCREEN-SAVER idle time, and its refusals. The
# ride is the idle mode's child process; xdotool is the user's keyboard and mouse.
# Usage: idle_e2e.sh CASE
source "$(dirname "$0")/lib.sh"
source "$(dirname "$0")/idle_lib.sh"

RESETTER=""
trap '[ -n "$RESETTER" ] && kill "$RESETTER" 2>/dev/null; cleanup' EXIT

start_idle_x() {
  start_x
  export XDG_RUNTIME_DIR=$WORK
  xdotool mousemove 10 10  # input now: the idle time starts from here
  start_idle 0.05
}

# Starts after 3 s without input, a key ends the ride, and 3 s later it starts again; SIGTERM
# ends the idle mode and its ride, quietly.
case_x11_idle_key_again() {
  start_idle_x
  expect_source "the X display '$DISPLAY' (MIT-SCREEN-SAVER)"
  ride_after_idle 3
  id=$(wait_window)
  wait_picture "$WORK/ride.png" "$id"
  keep_shot "$WORK/ride.png" idle_x11_ride.png
  xdotool key space
  input_sent
  expect_ride_gone 30
  ride_after_idle 3
  id=$(wait_window)
  wait_picture "$WORK/ride.png" "$id"
  # A real move ends this ride as it ends any: the first move seen sets where the pointer is.
  xdotool mousemove 300 300
  sleep 0.5
  xdotool mousemove 600 600
  input_sent
  expect_ride_gone 30
  expect_quiet_idle_end
}

# An application that resets the server's saver (as video players do) holds the ride back; once
# it stops, the ride starts after the idle time.
case_x11_reset_holds_it_back() {
  start_idle_x
  (while :; do xset s reset; sleep 0.5; done) &
  RESETTER=$!
  expect_no_ride 7
  kill "$RESETTER"
  wait "$RESETTER" 2>/dev/null
  RESETTER=""
  # The resetter's last reset fell somewhere in its last half second; one more, after the time is
  # taken, makes sure the idle time runs from no earlier than that time.
  input_sent
  xset s reset
  ride_after_idle 3
  kill -TERM "$APP_PID"
  expect_exit 0 30
}

# SIGTERM while a ride runs ends the ride with it.
case_x11_term_ends_the_ride() {
  start_idle_x
  ride_after_idle 3
  ride=$RIDE
  kill -TERM "$APP_PID"
  expect_exit 0 30
  kill -0 "$ride" 2>/dev/null && fail "the ride $ride outlived the idle mode"
  return 0
}

# A second idle mode in the same session is refused; the first goes on.
case_one_per_session() {
  start_idle_x
  expect_source "the X display '$DISPLAY' (MIT-SCREEN-SAVER)"
  "$GLADEWEND" --idle 0.05 >"$WORK/second.out" 2>"$WORK/second.err"
  [ $? = 1 ] || fail "the second idle mode did not end with status 1"
  [ "$(wc -l <"$WORK/second.err")" = 1 ] && grep -q "^another gladewend --idle already watches this session" "$WORK/second.err" ||
    fail "the second idle mode said: $(cat "$WORK/second.err")"
  expect_running 1 "the first idle mode ended"
}

# Where XScreenSaver runs, it keeps starting the screen saver: the idle mode refuses, naming it.
# XScreenSaver refuses root, so it runs as nobody on a server open to every local user.
case_x11_xscreensaver_refused() {
  command -v xscreensaver >/dev/null || { echo "SKIP: xscreensaver is not installed"; exit 77; }
  [ "$(id -u)" -eq 0 ] || { echo "SKIP: XScreenSaver must run as another user, which needs root"; exit 77; }
  start_x -ac
  mkdir -p "$WORK/home" && chown 65534:65534 "$WORK/home" "$WORK"
  setpriv --reuid=65534 --regid=65534 --clear-groups env -i PATH=/usr/bin:/bin HOME="$WORK/home" DISPLAY="$DISPLAY" \
    xscreensaver -no-splash >"$WORK/xscreensaver.log" 2>&1 &
  local daemon=$!
  for _ in $(seq 60); do xscreensaver-command -time >/dev/null 2>&1 && break; sleep 0.5; done
  "$GLADEWEND" --idle 1 >"$WORK/stdout" 2>"$WORK/stderr"
  local status=$?
  kill "$daemon"
  [ $status = 1 ] || fail "status $status beside XScreenSaver"
  [ "$(cat "$WORK/stderr")" = "XScreenSaver already starts screen savers on the X display '$DISPLAY': choose Gladewend in its settings instead of using --idle" ] ||
    fail "beside XScreenSaver it said: $(cat "$WORK/stderr")"
}

# A compositor that takes the connection and never answers: one line within the answer limit
# (5 s), status 1.
case_silent_compositor() {
  "$SILENT_SERVER" accept "$WORK/wayland-silent" >"$WORK/server.out" 2>"$WORK/server.err" &
  local server=$!
  for _ in $(seq 200); do grep -q '^ready ' "$WORK/server.out" && break; sleep 0.05; done
  local out status
  out=$(env -u DISPLAY -u WAYLAND_SOCKET XDG_RUNTIME_DIR="$WORK" WAYLAND_DISPLAY=wayland-silent \
    DBUS_SESSION_BUS_ADDRESS=disabled: timeout 30 "$GLADEWEND" --idle 1 2>&1)
  status=$?
  kill "$server"
  [ $status = 1 ] || fail "status $status on a silent compositor"
  [ "$out" = "the desktop session did not answer within 5 s while its idle time was looked for" ] ||
    fail "on a silent compositor it said: $out"
}

# No session at all, a bad idle time: one line each, status 1 and 2.
case_refusals() {
  local out
  out=$(env -u DISPLAY -u WAYLAND_DISPLAY -u WAYLAND_SOCKET DBUS_SESSION_BUS_ADDRESS=disabled: "$GLADEWEND" --idle 1 2>&1)
  [ $? = 1 ] || fail "no session: not status 1"
  [ "$out" = "no idle time to watch: looked for a Wayland compositor or an X display (WAYLAND_DISPLAY, DISPLAY) and org.gnome.Mutter.IdleMonitor on the session bus" ] ||
    fail "no session: $out"
  local arg
  for arg in 0 soon -1 1e3 1441 0.01; do
    out=$("$GLADEWEND" --idle "$arg" 2>&1)
    [ $? = 2 ] || fail "--idle $arg: not status 2"
    [ "$out" = "bad idle time '$arg' for --idle: give the minutes of idle time before the ride starts, from 1 second (0.0167) to a day (1440)" ] ||
      fail "--idle $arg: $out"
  done
  out=$("$GLADEWEND" --IDLE 2>&1)
  [ $? = 2 ] && [[ $out == "--idle needs a time: "* ]] || fail "--IDLE alone: $out"
}

"case_$1"
echo "PASS: $1"
