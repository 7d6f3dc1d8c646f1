#!/usr/bin/env bash
# A screen saver must let the display blank: while the saver's window is open and nobody
# touches anything, the X server's own screen saver still comes on.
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

"case_$1"
echo "PASS: $1"
