#!/usr/bin/env bash
# The start of every mode against display servers that do not answer: an X server or a Wayland
# compositor that takes the connection and never says anything, one whose queue of connections
# is full, one that closes every connection. Each mode ends within the answer limit (5 s) with
# its one line and status 1, or at once and quietly on SIGTERM while it waits; and every other
# way a display cannot be reached has its exact line. Also: closed standard streams.
# Usage: startup_e2e.sh CASE.
source "$(dirname "$0")/lib.sh"

SERVER_PID=""
SERVER_OUT=""
cleanup_servers() {
  [ -n "$SERVER_PID" ] && kill "$SERVER_PID" 2>/dev/null
  cleanup
}
trap cleanup_servers EXIT

# Starts silent_server MODE WHERE; sets SERVER_AT to what it listens at (a path, or ":N").
start_server() {
  SERVER_OUT="$WORK/server.$1.out"
  [ "$2" = x11 ] || rm -f "$2"
  "$SILENT_SERVER" "$1" "$2" >"$SERVER_OUT" 2>"$WORK/server.err" &
  SERVER_PID=$!
  for _ in $(seq 200); do
    SERVER_AT=$(awk '/^ready / { print $2; exit }' "$SERVER_OUT")
    [ -n "$SERVER_AT" ] && return
    sleep 0.05
  done
  fail "silent_server $1 $2 did not start: $(cat "$WORK/server.err")"
}

stop_server() {
  kill "$SERVER_PID" 2>/dev/null
  wait "$SERVER_PID" 2>/dev/null
  SERVER_PID=""
}

# The program's arguments in every mode that waits for a display, one per line.
MODES=$'saver\n--windowed\n-root\n-window-id 0x200001'
mode_args() { [ "$1" = saver ] || echo "$1"; }

# Queues a run of the program in mode $2, with the environment settings "$@" (for env), that
# must end with status 1 and exactly the line $1. The runs of a queue go side by side, as each
# waits out its deadline; expect_queued waits for them all (ctest's timeout is the bound).
QUEUED=()
queue() {
  local line=$1 mode=$2 n=${#QUEUED[@]}
  shift 2
  # shellcheck disable=SC2046
  (env "$@" "$GLADEWEND" $(mode_args "$mode") </dev/null >/dev/null 2>"$WORK/run$n.err"
    echo $? >"$WORK/run$n.status") &
  QUEUED+=("$!"$'\t'"$mode ($*)"$'\t'"$line")
}

expect_queued() {
  local n=0 entry pid what line
  for entry in "${QUEUED[@]}"; do
    IFS=$'\t' read -r pid what line <<<"$entry"
    wait "$pid"
    [ "$(cat "$WORK/run$n.status")" = 1 ] || fail "$what: status $(cat "$WORK/run$n.status")"
    [ "$(cat "$WORK/run$n.err")" = "$line" ] || fail "$what: stderr: $(cat "$WORK/run$n.err")
  expected: $line"
    n=$((n + 1))
  done
  QUEUED=()
}

NO_WAYLAND="-u WAYLAND_DISPLAY -u WAYLAND_SOCKET -u SDL_VIDEODRIVER"

# A session bus that takes the connection and never answers holds up no mode SDL runs in (SDL
# looks for an input method on the bus at its start): the saver and the hack show their frames
# as on any session, and say nothing.
case_silent_session_bus() {
  start_server accept "$WORK/bus"
  start_x
  local bus="unix:path=$SERVER_AT" id
  DBUS_SESSION_BUS_ADDRESS=$bus start_app "$GLADEWEND" --windowed
  id=$(wait_window)
  wait_picture "$WORK/shot.png" "$id"
  end_quietly "the saver"
  create_window 320x180
  DBUS_SESSION_BUS_ADDRESS=$bus start_app "$GLADEWEND" -window-id "$WIN"
  wait_picture "$WORK/shot.png" "$WIN"
  end_quietly "the hack"
}

# SIGTERM ends the program with status 0 and nothing on standard error; $1 names it.
end_quietly() {
  kill -TERM "$APP_PID"
  expect_exit 0 10
  [ -s "$WORK/stderr" ] && fail "$1 on a silent bus said: $(cat "$WORK/stderr")"
  return 0
}

# Every mode, against an X server that takes the connection and never answers, and against one
# that takes no connection at all; and capture on SDL's X11 driver, asked for by name.
case_silent_x() {
  local server mode said
  for server in accept backlog; do
    start_server "$server" x11
    said="did not answer"
    [ "$server" = backlog ] && said="did not accept the connection"
    while read -r mode; do
      # shellcheck disable=SC2086
      queue "no display available: the X display '$SERVER_AT' $said within 5 s" "$mode" \
        $NO_WAYLAND DISPLAY="$SERVER_AT"
    done <<<"$MODES"
    # shellcheck disable=SC2086
    queue "no display available: the X display '$SERVER_AT' $said within 5 s" "--capture $WORK/out 64x36 1" \
      $NO_WAYLAND DISPLAY="$SERVER_AT" SDL_VIDEODRIVER=x11
    expect_queued
    stop_server
  done
}

# The saver, full screen and in a window, against a compositor's socket that takes the
# connection and never answers, and one that takes none; found through WAYLAND_DISPLAY, and
# asked for by name (SDL_VIDEODRIVER=wayland).
case_silent_wayland() {
  local server mode driver said
  for server in accept backlog; do
    start_server "$server" "$WORK/wayland-silent"
    said="did not answer"
    [ "$server" = backlog ] && said="did not accept the connection"
    for driver in "" wayland; do
      for mode in saver --windowed; do
        queue "no display available: the Wayland compositor 'wayland-silent' $said within 5 s" "$mode" \
          -u DISPLAY -u WAYLAND_SOCKET XDG_RUNTIME_DIR="$WORK" WAYLAND_DISPLAY=wayland-silent SDL_VIDEODRIVER="$driver"
      done
    done
    expect_queued
    stop_server
  done
}

# A silent compositor and a silent X server both: the line names both.
case_silent_both() {
  start_server accept "$WORK/wayland-silent"
  local wayland_pid=$SERVER_PID
  start_server accept x11
  queue "no display available: the Wayland compositor 'wayland-silent' did not answer within 5 s, and the X display '$SERVER_AT' did not answer within 5 s" \
    saver -u WAYLAND_SOCKET -u SDL_VIDEODRIVER XDG_RUNTIME_DIR="$WORK" WAYLAND_DISPLAY=wayland-silent DISPLAY="$SERVER_AT"
  expect_queued
  kill "$wayland_pid"
}

# Waits until the silent server has taken $1 connections.
wait_accepted() {
  for _ in $(seq 600); do
    [ "$(grep -c '^accepted' "$SERVER_OUT")" -ge "$1" ] && return
    kill -0 "$APP_PID" 2>/dev/null || fail "ended before connecting: $(cat "$WORK/stderr")"
    sleep 0.05
  done
  fail "the program never connected"
}

# SIGTERM and SIGINT while a mode waits for the silent server's answer end it at once: status 0
# and nothing said (capture: its stop line and 128 + the signal), not the deadline's line and 1.
case_stop_while_waiting() {
  local mode signal n=0
  start_server accept x11
  for signal in TERM INT; do
    while read -r mode; do
      # shellcheck disable=SC2046,SC2086
      env $NO_WAYLAND DISPLAY="$SERVER_AT" "$GLADEWEND" $(mode_args "$mode") >"$WORK/stdout" 2>"$WORK/stderr" &
      APP_PID=$!
      n=$((n + 1))
      wait_accepted $n
      kill -s "$signal" "$APP_PID"
      expect_exit 0 60
      [ -s "$WORK/stderr" ] && fail "$mode, SIG$signal: stderr: $(cat "$WORK/stderr")"
    done <<<"$MODES"
    # shellcheck disable=SC2086
    env $NO_WAYLAND DISPLAY="$SERVER_AT" SDL_VIDEODRIVER=x11 "$GLADEWEND" --capture "$WORK/out" 64x36 1 \
      >"$WORK/stdout" 2>"$WORK/stderr" &
    APP_PID=$!
    n=$((n + 1))
    wait_accepted $n
    kill -s "$signal" "$APP_PID"
    expect_exit $((128 + $(kill -l $signal))) 60
    [ "$(cat "$WORK/stderr")" = "capture stopped by SIG$signal at frame 0 of 60" ] ||
      fail "capture, SIG$signal: stderr: $(cat "$WORK/stderr")"
  done
  stop_server
  start_server accept "$WORK/wayland-silent"
  n=0
  for mode in saver --windowed; do
    # shellcheck disable=SC2046
    env -u DISPLAY -u WAYLAND_SOCKET -u SDL_VIDEODRIVER XDG_RUNTIME_DIR="$WORK" WAYLAND_DISPLAY=wayland-silent \
      "$GLADEWEND" $(mode_args "$mode") >"$WORK/stdout" 2>"$WORK/stderr" &
    APP_PID=$!
    n=$((n + 1))
    wait_accepted $n
    kill -TERM "$APP_PID"
    expect_exit 0 60
    [ -s "$WORK/stderr" ] && fail "$mode on Wayland: stderr: $(cat "$WORK/stderr")"
  done
  return 0
}

# Every other way a display cannot be reached, each with its exact line.
case_diagnostics() {
  local free
  # A display number nothing listens at: no abstract socket, no file, no TCP port.
  free=$(for n in $(seq 150 400); do
    [ -e "/tmp/.X11-unix/X$n" ] || grep -q "@/tmp/.X11-unix/X$n\$" /proc/net/unix ||
      (exec 3<>"/dev/tcp/127.0.0.1/$((6000 + n))") 2>/dev/null || { echo "$n"; break; }
  done)
  [ -n "$free" ] || fail "no free display number"
  local mode
  # shellcheck disable=SC2086
  while read -r mode; do
    queue "no display available: the X display ':$free' has no socket at /tmp/.X11-unix/X$free" "$mode" \
      $NO_WAYLAND DISPLAY=":$free"
    queue "no display available: the X display '127.0.0.1:$free' refused the connection" "$mode" \
      $NO_WAYLAND DISPLAY="127.0.0.1:$free"
    queue "no display available: the X display 'nowhere' is not a display name (host:number or :number)" "$mode" \
      $NO_WAYLAND DISPLAY=nowhere
  done <<<"$MODES"
  expect_queued
  start_server close x11
  # shellcheck disable=SC2086
  while read -r mode; do
    queue "no display available: the X display '$SERVER_AT' closed the connection without answering" "$mode" \
      $NO_WAYLAND DISPLAY="$SERVER_AT"
  done <<<"$MODES"
  expect_queued
  stop_server

  # No descriptor left for the connection.
  local preload="LD_PRELOAD=$NO_DESCRIPTORS ASAN_OPTIONS=${ASAN_OPTIONS:-}:verify_asan_link_order=0"
  # shellcheck disable=SC2086
  while read -r mode; do
    queue "no display available: the X display ':$free' could not be reached: too many open files" "$mode" \
      $NO_WAYLAND DISPLAY=":$free" $preload
  done <<<"$MODES"
  # shellcheck disable=SC2086
  queue "no display available: the Wayland compositor 'wayland-1' could not be reached: too many open files" saver \
    -u DISPLAY -u SDL_VIDEODRIVER -u WAYLAND_SOCKET XDG_RUNTIME_DIR="$WORK" WAYLAND_DISPLAY=wayland-1 $preload
  expect_queued

  # (env takes every -u before the first setting.)
  local wayland="-u DISPLAY -u SDL_VIDEODRIVER -u WAYLAND_SOCKET XDG_RUNTIME_DIR=$WORK"
  # shellcheck disable=SC2086
  {
    queue "no display available: the Wayland compositor 'none' has no socket at $WORK/none" saver \
      $wayland WAYLAND_DISPLAY=none
    queue "no display available: the Wayland compositor 'wayland-1' cannot be found: XDG_RUNTIME_DIR, the folder of its socket, is not set" \
      saver -u DISPLAY -u SDL_VIDEODRIVER -u WAYLAND_SOCKET -u XDG_RUNTIME_DIR WAYLAND_DISPLAY=wayland-1
    # WAYLAND_SOCKET is named as such: not a socket (standard input, /dev/null), not open, not a
    # number.
    queue "no display available: WAYLAND_SOCKET 0 is not a socket" saver $wayland WAYLAND_SOCKET=0
    queue "no display available: WAYLAND_SOCKET 57 is not an open descriptor" saver $wayland WAYLAND_SOCKET=57
    queue "no display available: WAYLAND_SOCKET 'three' is not a descriptor number" saver $wayland WAYLAND_SOCKET=three
    start_server close "$WORK/wayland-closing"
    queue "no display available: the Wayland compositor 'wayland-closing' closed the connection without answering" \
      saver $wayland WAYLAND_DISPLAY=wayland-closing
    expect_queued
    stop_server  # its socket's file stays, with nothing listening
    queue "no display available: the Wayland compositor 'wayland-closing' refused the connection" saver \
      $wayland WAYLAND_DISPLAY=wayland-closing
    expect_queued
  }
}

# An X server that refuses us (it wants a key we do not have): its own words.
case_refused_by_the_server() {
  echo "add :0 MIT-MAGIC-COOKIE-1 00112233445566778899aabbccddeeff" >"$WORK/keys.txt"
  xauth -f "$WORK/server-keys" source "$WORK/keys.txt" 2>/dev/null
  start_x -auth "$WORK/server-keys"
  local mode
  # shellcheck disable=SC2086
  while read -r mode; do
    queue "no display available: the X display '$DISPLAY' refused us: Authorization required, but no authorization protocol specified" \
      "$mode" $NO_WAYLAND XAUTHORITY="$WORK/no-keys"
  done <<<"$MODES"
  expect_queued
}

# SDL_VIDEODRIVER set but empty is unset: the saver runs on X, where it would otherwise have
# tried every driver SDL has, and printed the Wayland library's complaint.
case_empty_video_driver() {
  start_x
  env -u WAYLAND_DISPLAY -u XDG_RUNTIME_DIR SDL_VIDEODRIVER='' "$GLADEWEND" --windowed >"$WORK/stdout" 2>"$WORK/stderr" &
  APP_PID=$!
  wait_window >/dev/null
  xdotool key q
  expect_exit 0 30
  [ -s "$WORK/stderr" ] && fail "stderr: $(cat "$WORK/stderr")"
  # Where no display shows anything, an empty driver fails as an unset one does.
  env -u DISPLAY -u WAYLAND_DISPLAY -u XDG_RUNTIME_DIR SDL_VIDEODRIVER='' "$GLADEWEND" --windowed \
    >"$WORK/stdout" 2>"$WORK/stderr" && fail "ran without a display"
  [ "$(wc -l <"$WORK/stderr")" -eq 1 ] && grep -q "^no display available: " "$WORK/stderr" ||
    fail "stderr without a display: $(cat "$WORK/stderr")"
  # A driver that shows nothing never runs the saver, even by name.
  env SDL_VIDEODRIVER=dummy "$GLADEWEND" --windowed >"$WORK/stdout" 2>"$WORK/stderr" && fail "ran on 'dummy'"
  [ "$(cat "$WORK/stderr")" = "no display available: SDL's 'dummy' video driver shows nothing" ] ||
    fail "stderr on 'dummy': $(cat "$WORK/stderr")"
}

# A closed standard output is an error where the program writes to it.
case_stdout_closed() {
  local args status
  for args in --version --help "--capture $WORK/closed 64x36 3"; do
    status=0
    # shellcheck disable=SC2086
    "$GLADEWEND" $args >&- 2>"$WORK/stderr" || status=$?
    [ "$status" -eq 1 ] || fail "$args: status $status with standard output closed"
    [ "$(cat "$WORK/stderr")" = "cannot write to standard output: Bad file descriptor" ] ||
      fail "$args: stderr: $(cat "$WORK/stderr")"
  done
  return 0
}

# With standard error closed, descriptor 2 is /dev/null, not the X connection: the saver's line
# (a plate that is missing, found after the window opened) goes nowhere, and the X server is
# left as it was. With standard input closed too, the saver runs as ever.
case_stderr_closed() {
  start_x
  local prog
  prog=$(copy_program "$WORK/bare")
  "$prog" --windowed 2>&- >"$WORK/stdout" && fail "ran without a plate"
  [ $? -eq 1 ] || fail "status without a plate"
  kill -0 "$XVFB_PID" || fail "the X server died"
  "$XPROBE" shot "$WORK/shot.png" || fail "the X server no longer answers"
  "$GLADEWEND" --windowed 2>&- <&- >&- &
  APP_PID=$!
  wait_window >/dev/null
  local fd
  for fd in 0 1 2; do
    [ "$(readlink "/proc/$APP_PID/fd/$fd")" = /dev/null ] || fail "descriptor $fd is $(readlink "/proc/$APP_PID/fd/$fd")"
  done
  xdotool key q
  expect_exit 0 30
}

"case_$1"
echo "PASS: $1"
