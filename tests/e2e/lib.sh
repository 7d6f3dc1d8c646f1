# Shared pieces of the end-to-end tests: a private X server, waiting for windows and exits.
# Expects GLADEWEND, XPROBE and PNGSTAT in the environment (set by ctest).

set -u
source "$(dirname "${BASH_SOURCE[0]}")/xvfb.sh"
WORK=$(mktemp -d)
XVFB_PID=""
APP_PID=""
HOLDER_PID=""  # a daemon's stand-in from create_window

cleanup() {
  [ -n "$APP_PID" ] && kill -9 "$APP_PID" 2>/dev/null
  [ -n "$HOLDER_PID" ] && kill "$HOLDER_PID" 2>/dev/null
  [ -n "$XVFB_PID" ] && kill "$XVFB_PID" 2>/dev/null
  rm -rf "$WORK"
}
trap cleanup EXIT

fail() {
  echo "FAIL: $*" >&2
  [ -f "$WORK/stderr" ] && sed 's/^/  program stderr: /' "$WORK/stderr" >&2
  exit 1
}

# Starts Xvfb on a free display number with a 1280 × 1024 screen and exports DISPLAY. Extra
# arguments go to Xvfb.
start_x() {
  xvfb_start 1280x1024x24 "$WORK" "$@" || fail "Xvfb did not start: $(cat "$WORK/xvfb.log")"
}

# Starts the program in the background with the given arguments.
start_app() {
  "$@" >"$WORK/stdout" 2>"$WORK/stderr" &
  APP_PID=$!
}

# Prints the id of the program's window once it is mapped.
wait_window() {
  local id
  id=$(timeout 60 xdotool search --sync --onlyvisible --name "Glade Wend" 2>/dev/null | head -n1)
  [ -n "$id" ] || fail "no window appeared"
  echo "$id"
}

# Waits up to $1 seconds for the program to end; sets EXIT to its status, or to "running".
wait_exit() {
  local limit=$1
  EXIT=running
  for _ in $(seq $((limit * 10))); do
    if ! kill -0 "$APP_PID" 2>/dev/null; then
      wait "$APP_PID"
      EXIT=$?
      APP_PID=""
      return
    fi
    sleep 0.1
  done
}

expect_exit() {
  wait_exit "$2"
  [ "$EXIT" = "$1" ] || fail "expected exit status $1 within ${2}s, got $EXIT"
}

expect_running() {
  wait_exit "$1"
  [ "$EXIT" = running ] || fail "$2 (exit status $EXIT)"
}

# Whether a picture's standard deviation $1 (from pngstat) is that of a picture, not of one
# flat color.
is_picture() { awk -v sd="$1" 'BEGIN { exit !(sd > 10) }'; }

# Screenshots the root window (or the window $2) into $1; true when it shows a picture.
shows_picture() {
  local sd
  "$XPROBE" shot "$1" ${2:-} 2>/dev/null || return 1
  read -r _ _ _ _ _ sd < <("$PNGSTAT" "$1")
  is_picture "$sd"
}

# Screenshots the root window (or the window $2) into $1 until it shows a picture; fails after
# 60 s. The first frame comes once the plate is decoded, which takes its time on a loaded machine.
wait_picture() {
  for _ in $(seq 120); do
    shows_picture "$@" && return
    sleep 0.5
  done
  fail "no picture in $1"
}

# Maps a daemon's window of the given size with `xprobe create`, which owns it and takes its key,
# button and motion events as a daemon does; sets WIN (hexadecimal id) and HOLDER_PID.
create_window() {
  "$XPROBE" create "$1" >"$WORK/holder" 2>"$WORK/holder.err" &
  HOLDER_PID=$!
  for _ in $(seq 100); do
    WIN=$(head -n1 "$WORK/holder")
    [ -n "$WIN" ] && return
    sleep 0.1
  done
  fail "xprobe create made no window: $(cat "$WORK/holder.err")"
}

# Whether screenshot $1 shows the ride: a picture, not a flat fill, brightest near its top
# centre, where the path's light is. Sets WHY when not.
shot_shows_ride() {
  local w h sd bx by hash
  read -r w h _ _ _ _ < <("$PNGSTAT" "$1") || { WHY="unreadable screenshot $1"; return 1; }
  read -r sd bx by hash < <("$PNGSTAT" "$1" region 0 0 "$w" "$h") || { WHY="unreadable screenshot $1"; return 1; }
  is_picture "$sd" || { WHY="$2 shows no picture (stddev $sd)"; return 1; }
  awk -v x="$bx" -v y="$by" 'BEGIN { exit !(x > 0.3 && x < 0.7 && y < 0.3) }' ||
    { WHY="$2 is brightest at ($bx, $by) of its size, not near its top centre"; return 1; }
}

# Tries `$2...` every half second, up to $1 times, until it succeeds, while the program runs;
# then fails with the WHY of the last try. A new window's first frames may take a moment on a
# loaded machine, and the first pictures of a headless compositor may be blank.
retry_shots() {
  local tries=$1
  shift
  for _ in $(seq "$tries"); do
    kill -0 "$APP_PID" 2>/dev/null || fail "the saver ended"
    "$@" && return
    sleep 0.5
  done
  fail "$WHY"
}

# Whether each output named after $1 shows the ride, its picture taken with `$1 OUTPUT FILE`
# into $WORK/OUTPUT.png. Sets WHY when not.
outputs_show_ride() {
  local shoot=$1 output
  shift
  for output in "$@"; do
    $shoot "$output" "$WORK/$output.png" >"$WORK/shot.err" 2>&1 || { WHY="screenshot: $(cat "$WORK/shot.err")"; return 1; }
    shot_shows_ride "$WORK/$output.png" "$output" || return 1
  done
}

# Waits up to 60 s for every output named after $1 to show the ride (see outputs_show_ride).
wait_rides_with() { retry_shots 120 outputs_show_ride "$@"; }

# The sizes of every frame the saver made, "WxH" once each, from its protocol log.
frame_sizes() {
  grep -o 'create_buffer(new id wl_buffer@[0-9]*, [0-9]*, [0-9]*, [0-9]*, ' "$WORK/stderr" |
    awk -F', ' '{ print $3 "x" $4 }' | sort -u | tr '\n' ' ' | sed 's/ $//'
}

# The output's screenshot $1 and every frame the saver made are $2 ("WxH") pixels.
expect_frames_of() {
  local w h
  read -r w h _ < <("$PNGSTAT" "$1")
  [ "${w}x$h" = "$2" ] || fail "the output's picture is ${w}x$h"
  [ "$(frame_sizes)" = "$2" ] || fail "frames of $(frame_sizes), not only $2"
}

# Keeps a screenshot or log $1 as $2 among the run's shots (SHOTS_DIR), when there is one.
keep_shot() {
  [ -n "${SHOTS_DIR:-}" ] && mkdir -p "$SHOTS_DIR" && cp "$1" "$SHOTS_DIR/$2"
  return 0
}

# A copy of the program in a fresh folder, with the given plate beside it (or none).
copy_program() {
  local dir=$1 plate=${2:-}
  mkdir -p "$dir"
  cp "$GLADEWEND" "$dir/gladewend"
  [ -n "$plate" ] && cp "$plate" "$dir/plate.png"
  echo "$dir/gladewend"
}

# The entries of the programs: list of an XScreenSaver settings file $1 (or of its defaults,
# *programs:), one a line, in order.
programs_entries() {
  awk '/^[*]?programs:/ { on = 1 } on { print } on && !/\\$/ { exit }' "$1" | sed -n 's/\\n\\\?[[:space:]]*$//p' |
    sed 's/^[*]\?programs:[[:space:]]*//' | grep -v '^[[:space:]]*$'
}
