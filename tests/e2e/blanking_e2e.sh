#!/usr/bin/env bash
# A screen saver must let the display blank: while the saver's window is open and nobody
# touches anything, the X server's own screen saver still comes on. While it is on, the saver
# (and the hack) draw nothing, and draw again when it goes off.
# Usage: blanking_e2e.sh CASE
source "$(dirname "$0")/lib.sh"

HOLDER_PID=""
trap '[ -n "$HOLDER_PID" ] && kill "$HOLDER_PID" 2>/dev/null; cleanup' EXIT

case_saver_lets_the_display_blank() {
  start_x
  # A client that stays connected, so the server keeps the timeout set below.
  "$XPROBE" create 8x8 >/dev/null &
  HOLDER_PID=$!
  sleep 0.5
  "$XPROBE" blank-after 1 || fail "cannot set the server's screen-saver timeout"
  start_app "$GLADEWEND" --windowed
  wait_window >/dev/null
  sleep 3  # s: well past the 1 s timeout, with no input at all
  [ "$("$XPROBE" blanked)" = yes ] || fail "the display was kept from blanking"
  xdotool key q
  expect_exit 0 30
}

# Whether window $1 shows only the magenta that `xprobe fill` paints: no frame came since.
only_paint() {
  local exact total
  "$XPROBE" shot "$WORK/dark.png" "$1" || fail "screenshot"
  read -r exact _ total < <("$PNGSTAT" "$WORK/dark.png" near 255 0 255 0)
  [ "$exact" -eq "$total" ]
}

# Paints window $1 over until the paint stays (the program has seen the dark and stopped
# drawing), then checks that it stays while a frame would have come about 60 times over.
expect_no_frames() {
  local _
  for _ in $(seq 60); do
    kill -0 "$APP_PID" 2>/dev/null || fail "the program ended while dark"
    "$XPROBE" fill "$1" || fail "cannot paint the window"
    sleep 0.5
    only_paint "$1" && break
  done
  only_paint "$1" || fail "frames still came while the display was dark"
  sleep 2
  only_paint "$1" || fail "a frame came while the display was dark"
}

# Waits until window $1 shows the ride (again): a picture, no paint left.
expect_frames() {
  local _ sd=0
  for _ in $(seq 60); do
    kill -0 "$APP_PID" 2>/dev/null || fail "the program ended"
    if ! only_paint "$1"; then
      read -r _ _ _ _ _ sd < <("$PNGSTAT" "$WORK/dark.png")
      awk -v sd="$sd" 'BEGIN { exit !(sd > 10) }' && return
    fi
    sleep 0.5
  done
  fail "the window never showed the ride (stddev $sd)"
}

activate_server_saver() {
  xset s activate || fail "xset s activate"
  [ "$("$XPROBE" blanked)" = yes ] || fail "the server's screen saver did not come on"
}

# Window $1 shows the ride, shows nothing while the server's screen saver is on, and the ride
# again once it goes off; then the server's saver comes on once more, for the case to end under.
dark_and_lit_again() {
  expect_frames "$1"
  activate_server_saver
  expect_no_frames "$1"
  xset s reset || fail "xset s reset"
  expect_frames "$1"
  activate_server_saver
}

case_saver_draws_nothing_while_dark() {
  start_x
  start_app "$GLADEWEND" --windowed
  local id
  id=$(wait_window)
  dark_and_lit_again "$id"
  # A key still ends the run while dark.
  expect_no_frames "$id"
  xdotool key a
  expect_exit 0 30
}

case_hack_draws_nothing_while_dark() {
  start_x
  # The daemon's stand-in owns a magenta window, which the hack covers once it draws.
  "$XPROBE" create 640x480 >"$WORK/holder" &
  HOLDER_PID=$!
  local id=""
  for _ in $(seq 100); do
    id=$(head -n1 "$WORK/holder")
    [ -n "$id" ] && break
    sleep 0.1
  done
  [ -n "$id" ] || fail "xprobe create made no window"
  start_app "$GLADEWEND" -window-id "$id"
  dark_and_lit_again "$id"
  kill -TERM "$APP_PID"
  expect_exit 0 5
}

"case_$1"
echo "PASS: $1"
