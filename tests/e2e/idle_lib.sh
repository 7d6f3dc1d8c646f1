# What the idle mode's end-to-end tests share, on every desktop: the idle mode started, its
# line, and its ride (the idle mode's child process) awaited or ruled out, with the times.
# Expects lib.sh to be sourced first.

RIDE="" HELPER_PID=""

start_idle() {
  IDLE_SINCE=$(date +%s.%N)
  start_app "$GLADEWEND" --idle "$@"
}

# The one line on standard output names the source $1.
expect_source() {
  for _ in $(seq 100); do
    [ -s "$WORK/stdout" ] && break
    kill -0 "$APP_PID" 2>/dev/null || fail "the idle mode ended: $(cat "$WORK/stderr")"
    sleep 0.1
  done
  local line="the ride starts after 3 s of idle time, as $1 tells it"
  [ "$(cat "$WORK/stdout")" = "$line" ] || fail "the idle mode said '$(cat "$WORK/stdout")', expected '$line'"
}

ride_pid() { pgrep -P "$APP_PID" -x gladewend | head -n1; }

# Waits for the ride to start, at the earliest $1 s (less a tenth for the clocks' grain) after
# IDLE_SINCE, the last input, and at the latest 40 s after; sets RIDE and IDLE_SINCE to now.
ride_after_idle() {
  local pid="" now
  for _ in $(seq 400); do
    kill -0 "$APP_PID" 2>/dev/null || fail "the idle mode ended: $(cat "$WORK/stderr")"
    pid=$(ride_pid)
    [ -n "$pid" ] && break
    sleep 0.1
  done
  [ -n "$pid" ] || fail "no ride within 40 s"
  now=$(date +%s.%N)
  awk -v a="$IDLE_SINCE" -v b="$now" -v s="$1" 'BEGIN { exit !(b - a >= s - 0.1) }' ||
    fail "the ride started $(awk -v a="$IDLE_SINCE" -v b="$now" 'BEGIN { printf "%.2f", b - a }') s after the last input, before $1 s"
  awk -v a="$IDLE_SINCE" -v b="$now" 'BEGIN { printf "the ride started %.2f s after the last input\n", b - a }'
  RIDE=$pid
  IDLE_SINCE=$now
}

# The user's input has just been sent: the idle time starts again from now.
input_sent() { IDLE_SINCE=$(date +%s.%N); }

# The ride ends within $1 s; the idle mode stays.
expect_ride_gone() {
  for _ in $(seq $(($1 * 10))); do
    if ! kill -0 "$RIDE" 2>/dev/null; then
      kill -0 "$APP_PID" 2>/dev/null || fail "the idle mode ended with its ride: $(cat "$WORK/stderr")"
      return 0
    fi
    sleep 0.1
  done
  fail "the ride $RIDE did not end"
}

# No ride starts for $1 s.
expect_no_ride() {
  for _ in $(seq $(($1 * 10))); do
    kill -0 "$APP_PID" 2>/dev/null || fail "the idle mode ended: $(cat "$WORK/stderr")"
    [ -n "$(ride_pid)" ] && fail "a ride started although the idle time was held back"
    sleep 0.1
  done
  IDLE_SINCE=$(date +%s.%N)
}

# Starts CMD... in the background (HELPER_PID), an application that prints "inhibiting" once it
# holds back the session's idleness.
start_inhibitor() {
  "$@" >"$WORK/helper.out" 2>"$WORK/helper.err" &
  HELPER_PID=$!
  for _ in $(seq 100); do grep -q inhibiting "$WORK/helper.out" && break; sleep 0.1; done
  grep -q inhibiting "$WORK/helper.out" || fail "the inhibitor did not come up: $(cat "$WORK/helper.err")"
}

# Ends that application; the idle time may run from now.
end_inhibitor() {
  kill "$HELPER_PID"
  HELPER_PID=""
  input_sent
}

# SIGTERM ends the idle mode with status 0 and nothing on standard error.
expect_quiet_idle_end() {
  kill -TERM "$APP_PID"
  expect_exit 0 30
  [ -s "$WORK/stderr" ] && fail "output on stderr: $(cat "$WORK/stderr")"
  return 0
}

# A private session bus (dbus-daemon --session) for the stand-ins of tests/e2e/bus_standins.py;
# sets DBUS_SESSION_BUS_ADDRESS and BUS_PID.
BUS_PID="" STANDINS="$(dirname "${BASH_SOURCE[0]}")/bus_standins.py"
start_bus() {
  dbus-daemon --session --fork --nopidfile --print-address=3 --print-pid=4 3>"$WORK/bus.address" 4>"$WORK/bus.pid" ||
    fail "dbus-daemon did not start"
  DBUS_SESSION_BUS_ADDRESS=$(head -n1 "$WORK/bus.address")
  export DBUS_SESSION_BUS_ADDRESS
  BUS_PID=$(head -n1 "$WORK/bus.pid")
}

# Starts a stand-in player ($1 names it) that inhibits through org.freedesktop.ScreenSaver at the
# path $2 (optional); sets PLAYER_<name> to its pid once it holds its inhibit.
start_player() {
  "$STANDINS" player ${2:-} >"$WORK/player.$1.out" 2>"$WORK/player.$1.err" &
  printf -v "PLAYER_$1" %s $!
  for _ in $(seq 100); do grep -q '^inhibiting' "$WORK/player.$1.out" && return; sleep 0.1; done
  fail "player $1 did not inhibit: $(cat "$WORK/player.$1.err")"
}

# Waits until $1 lines ($2 is what they are) are on the idle mode's standard error.
expect_stderr_lines() {
  for _ in $(seq 100); do [ "$(wc -l <"$WORK/stderr")" -ge "$1" ] && break; sleep 0.1; done
  [ "$(wc -l <"$WORK/stderr")" = "$1" ] || fail "expected $1 lines on stderr ($2): $(cat "$WORK/stderr")"
}

# The idle mode ends within $1 s of now, with status $2; prints how long it took.
expect_end_within() {
  local since now
  since=$(date +%s.%N)
  expect_exit "$2" "$1"
  now=$(date +%s.%N)
  awk -v a="$since" -v b="$now" 'BEGIN { printf "ended %.2f s after\n", b - a }'
}
