#!/usr/bin/env bash
# End-to-end checks of the idle mode (--idle MINUTES) on a bare X server (Xvfb, no screen-saver
# daemon), where it listens to the server's MIT-SCREEN-SAVER idle time, and its refusals. The
# ride is the idle mode's child process; xdotool is the user's keyboard and mouse.
# Usage: idle_e2e.sh CASE
source "$(dirname "$0")/lib.sh"
source "$(dirname "$0")/idle_lib.sh"

RESETTER="" STANDIN_PIDS=()
trap '[ -n "$RESETTER" ] && kill "$RESETTER" 2>/dev/null; kill -CONT "$XVFB_PID" 2>/dev/null
      for p in "${STANDIN_PIDS[@]}"; do kill -9 "$p" 2>/dev/null; done
      [ -n "$BUS_PID" ] && kill "$BUS_PID" 2>/dev/null; cleanup' EXIT

start_idle_x() {
  start_x -noreset  # the xdotool below is its first client: no reset when it leaves, under the idle mode's look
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

# Every spelling of the display is one session, and so is a session without XDG_RUNTIME_DIR,
# where the lock goes to a folder of the user's own under /tmp.
case_one_per_display_spelling() {
  start_x
  local number=${DISPLAY#:} runtime
  for runtime in "$WORK" ""; do
    XDG_RUNTIME_DIR=$runtime start_app "$GLADEWEND" --idle 0.05
    expect_source "the X display ':$number' (MIT-SCREEN-SAVER)"
    local other
    for other in ":$number.0" "unix:$number" "unix/:$number"; do
      DISPLAY=$other XDG_RUNTIME_DIR=$runtime "$GLADEWEND" --idle 0.05 >"$WORK/second.out" 2>"$WORK/second.err"
      [ $? = 1 ] || fail "a second idle mode on $other (XDG_RUNTIME_DIR '$runtime') did not end with status 1"
      grep -q "^another gladewend --idle already watches this session" "$WORK/second.err" ||
        fail "on $other: $(cat "$WORK/second.err")"
    done
    kill -TERM "$APP_PID"
    expect_exit 0 30
  done
  [ -d "/tmp/gladewend-$(id -u)" ] && [ "$(stat -c %a "/tmp/gladewend-$(id -u)")" = 700 ] ||
    fail "the lock's own folder is not private"
}

# The rides get the painting, -delay and -fps wherever they stood, and never --idle; the painting
# is the one that shows.
case_rides_keep_options() {
  start_x
  export XDG_RUNTIME_DIR=$WORK
  "$MAKE_PLATE" "$WORK/quarters.png" 1280 720 || fail "make_plate"
  xdotool mousemove 10 10
  IDLE_SINCE=$(date +%s.%N)
  start_app "$GLADEWEND" --idle -fps --plate "$WORK/quarters.png" 0.05 -delay 50000 --idle 0.1
  ride_after_idle 3
  local args
  args=$(tr '\0' ' ' <"/proc/$RIDE/cmdline")
  [ "$args" = "gladewend --plate $WORK/quarters.png -delay 50000 -fps " ] || fail "the ride was started as: $args"
  id=$(wait_window)
  wait_picture "$WORK/ride.png" "$id"
  keep_shot "$WORK/ride.png" idle_ride_options.png
  # The plate's top left quarter is red: the ride shows the chosen painting, not the default.
  read -r r g b < <("$PNGSTAT" "$WORK/ride.png" 200 200)
  [ "$r" -gt 150 ] && [ "$g" -lt 100 ] && [ "$b" -lt 100 ] || fail "the ride's top left is $r $g $b, not the plate's red"
  expect_quiet_idle_end
}

# A painting that cannot be read, or a folder without a picture, is refused at the start, in one
# line with status 1.
case_unreadable_plate_refused() {
  start_x
  export XDG_RUNTIME_DIR=$WORK
  echo "not a picture" >"$WORK/notes.png"
  local path
  for path in "$WORK/notes.png" "$WORK/missing.png"; do
    timeout 30 "$GLADEWEND" --idle 1 --plate "$path" >"$WORK/stdout" 2>"$WORK/stderr"
    [ $? = 1 ] || fail "$path: not status 1"
    [ "$(wc -l <"$WORK/stderr")" = 1 ] && grep -qF "cannot read plate $path: " "$WORK/stderr" ||
      fail "$path: $(cat "$WORK/stderr")"
    [ -s "$WORK/stdout" ] && fail "$path: the idle mode said it listens: $(cat "$WORK/stdout")"
  done
  mkdir "$WORK/empty"
  timeout 30 "$GLADEWEND" --idle 1 --plate "$WORK/empty" >"$WORK/stdout" 2>"$WORK/stderr"
  [ $? = 1 ] && [ "$(cat "$WORK/stderr")" = "no PNG or JPEG picture in folder $WORK/empty" ] ||
    fail "an empty folder: $(cat "$WORK/stderr")"
  return 0
}

# On a bare X session with a session bus where nobody serves org.freedesktop.ScreenSaver, the
# idle mode serves it: a player's inhibit holds the ride back until it is lifted, and the idle
# time then counts from the lifting. Two players, on both object paths: the ride waits for the
# last, and a player that crashes holding its inhibit loses it.
case_bus_players_hold_the_ride_back() {
  start_x
  start_bus
  export XDG_RUNTIME_DIR=$WORK
  xdotool mousemove 10 10
  start_idle 0.05
  expect_source "the X display '$DISPLAY' (MIT-SCREEN-SAVER)"
  start_player one
  STANDIN_PIDS+=("$PLAYER_one")
  expect_no_ride 6
  kill -USR1 "$PLAYER_one"
  for _ in $(seq 50); do grep -q released "$WORK/player.one.out" && break; sleep 0.1; done
  input_sent
  ride_after_idle 3
  wait_picture "$WORK/ride.png" "$(wait_window)"
  xdotool key space
  input_sent
  expect_ride_gone 30
  start_player two /ScreenSaver
  start_player three
  STANDIN_PIDS+=("$PLAYER_two" "$PLAYER_three")
  kill -USR1 "$PLAYER_two"
  expect_no_ride 6
  kill -9 "$PLAYER_three"  # a crash: its inhibit goes with it
  input_sent
  ride_after_idle 3
  expect_quiet_idle_end
}

# A ride already running when a player inhibits keeps running until input, as a daemon's would.
case_bus_running_ride_stays() {
  start_x
  start_bus
  export XDG_RUNTIME_DIR=$WORK
  xdotool mousemove 10 10
  start_idle 0.05
  ride_after_idle 3
  start_player late
  STANDIN_PIDS+=("$PLAYER_late")
  sleep 3
  kill -0 "$RIDE" 2>/dev/null || fail "the running ride ended when a player inhibited"
  xdotool mousemove 400 400
  sleep 0.5
  xdotool mousemove 700 700
  expect_ride_gone 30
  expect_no_ride 5
  expect_quiet_idle_end
}

# On Xvfb with a private bus, starts the stand-in `$1` of bus_standins.py (gnome or desktop),
# steered by the files in $WORK/$1 (the rest of the arguments: name=value to write first), and
# waits for it; sets STANDIN to its pid.
start_standin() {
  local kind=$1 setting
  shift
  mkdir -p "$WORK/$kind"
  for setting in "$@"; do echo "${setting#*=}" >"$WORK/$kind/${setting%%=*}"; done
  "$STANDINS" "$kind" "$WORK/$kind" >"$WORK/$kind.out" 2>"$WORK/$kind.err" &
  STANDIN=$!
  STANDIN_PIDS+=("$STANDIN")
  for _ in $(seq 100); do grep -q ready "$WORK/$kind.out" && return; sleep 0.1; done
  fail "the stand-in $kind did not come up: $(cat "$WORK/$kind.err")"
}

# Where the desktop serves org.freedesktop.ScreenSaver itself, the idle mode leaves the name to
# it and asks its power manager (HasInhibit) when a ride is due.
case_bus_desktop_power_manager() {
  start_x
  start_bus
  export XDG_RUNTIME_DIR=$WORK
  start_standin desktop power=yes
  xdotool mousemove 10 10
  start_idle 0.05
  expect_source "the X display '$DISPLAY' (MIT-SCREEN-SAVER)"
  expect_no_ride 7
  echo no >"$WORK/desktop/power"
  IDLE_SINCE=$(date +%s.%N)
  ride_after_idle 0
  expect_quiet_idle_end
}

# GNOME's idle monitor that stalls, errs and answers a wrong type: the idle mode says so once
# per stretch of trouble and goes on asking; once the monitor answers, the ride starts.
case_gnome_monitor_trouble() {
  start_x
  start_bus
  export XDG_RUNTIME_DIR=$WORK
  start_standin gnome monitor=stall input=
  start_idle 0.05
  expect_source "GNOME (org.gnome.Mutter.IdleMonitor on the session bus)"
  expect_stderr_lines 1 "the monitor stalls"
  grep -q "^GNOME's idle monitor (org.gnome.Mutter.IdleMonitor) did not answer within 5 s; asking again every second$" "$WORK/stderr" ||
    fail "the stall was told as: $(cat "$WORK/stderr")"
  echo error >"$WORK/gnome/monitor"
  expect_running 3 "the idle mode ended on an error"
  echo wrong >"$WORK/gnome/monitor"
  expect_running 3 "the idle mode ended on a wrong type"
  expect_stderr_lines 1 "one line for the whole stretch"
  touch "$WORK/gnome/input"
  echo ok >"$WORK/gnome/monitor"
  input_sent
  ride_after_idle 3
  expect_stderr_lines 2 "the monitor answers again"
  # The session manager's inhibitor asked while no ride runs holds it back; one that never
  # answers does not keep SIGTERM waiting.
  wait_picture "$WORK/ride.png" "$(wait_window)"
  xdotool key space
  expect_ride_gone 30
  echo never >"$WORK/gnome/session"
  touch "$WORK/gnome/input"
  sleep 3.5
  kill -TERM "$APP_PID"
  expect_end_within 2 0
}

# GNOME's idle monitor leaves the bus and does not come back: one line naming the bus, status 1.
case_gnome_monitor_leaves() {
  start_x
  start_bus
  export XDG_RUNTIME_DIR=$WORK
  start_standin gnome
  local gnome=$STANDIN
  start_idle 0.05
  expect_source "GNOME (org.gnome.Mutter.IdleMonitor on the session bus)"
  kill -9 "$gnome"
  expect_running 8 "the idle mode ended before the monitor had time to come back"
  expect_exit 1 10
  [ "$(cat "$WORK/stderr")" = "GNOME's idle monitor (org.gnome.Mutter.IdleMonitor) left the session bus '${DBUS_SESSION_BUS_ADDRESS%%,guid=*}' and did not come back" ] ||
    fail "it said: $(cat "$WORK/stderr")"
}

# On GNOME the display server's end is the session's: the idle mode ends with status 0, quietly,
# its ride first.
case_gnome_display_ends() {
  start_x
  start_bus
  export XDG_RUNTIME_DIR=$WORK
  start_standin gnome
  start_idle 0.05
  expect_source "GNOME (org.gnome.Mutter.IdleMonitor on the session bus)"
  kill "$XVFB_PID"
  XVFB_PID=""
  expect_end_within 5 0
  [ -s "$WORK/stderr" ] && fail "it said: $(cat "$WORK/stderr")"
  return 0
}

# The session bus closes: one line naming it, status 1.
case_bus_closes() {
  start_x
  start_bus
  export XDG_RUNTIME_DIR=$WORK
  start_idle 0.05
  expect_source "the X display '$DISPLAY' (MIT-SCREEN-SAVER)"
  kill "$BUS_PID"
  BUS_PID=""
  expect_exit 1 10
  [ "$(cat "$WORK/stderr")" = "the session bus '${DBUS_SESSION_BUS_ADDRESS%%,guid=*}' closed the connection" ] ||
    fail "it said: $(cat "$WORK/stderr")"
}

# A session bus that takes the connection and never answers: one line naming it within the
# answer limit, status 1; SIGTERM meanwhile ends the idle mode at once.
case_silent_bus() {
  start_x
  export XDG_RUNTIME_DIR=$WORK
  "$SILENT_SERVER" accept "$WORK/bus" >"$WORK/server.out" 2>"$WORK/server.err" &
  STANDIN_PIDS+=($!)
  for _ in $(seq 200); do grep -q '^ready ' "$WORK/server.out" && break; sleep 0.05; done
  export DBUS_SESSION_BUS_ADDRESS="unix:path=$WORK/bus"
  start_idle 1
  expect_end_within 10 1
  [ "$(cat "$WORK/stderr")" = "the session bus 'unix:path=$WORK/bus' did not answer within 5 s while it was greeted" ] ||
    fail "it said: $(cat "$WORK/stderr")"
  start_idle 1
  sleep 1
  kill -TERM "$APP_PID"
  expect_end_within 1 0
}

# SIGTERM ends the idle mode at once while the X server is stopped: while it waits for the idle
# time, and while it looks at the server at its start.
case_term_with_x_stopped() {
  start_x
  export XDG_RUNTIME_DIR=$WORK
  start_idle 1
  for _ in $(seq 100); do [ -s "$WORK/stdout" ] && break; sleep 0.1; done
  kill -STOP "$XVFB_PID"
  sleep 2
  kill -TERM "$APP_PID"
  expect_end_within 1 0
  start_idle 1
  sleep 1
  kill -TERM "$APP_PID"
  expect_end_within 1 0
  kill -CONT "$XVFB_PID"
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
