#!/usr/bin/env bash
# End-to-end checks of the full-screen saver on a desktop of two monitors: a real Xorg with the
# dummy driver and two RandR outputs, DUMMY0 1920x1080 at (0, 0) and DUMMY1 1280x720 at
# (1920, 0), with xdotool as the user.
# Usage: monitors_e2e.sh CASE
source "$(dirname "$0")/lib.sh"
source "$(dirname "$0")/xorg_dummy.sh"
trap 'xorg_dummy_stop; cleanup' EXIT

LEFT="0 0 1920 1080" RIGHT="1920 0 1280 720"

# Skips (status 77) where Xorg cannot be started with a configuration of ours.
start_two_monitors() {
  [ "$(id -u)" -eq 0 ] || { echo "SKIP: Xorg with the dummy driver needs root"; exit 77; }
  xorg_dummy_start "$WORK/xorg" || fail "no Xorg: $(tail -n 20 "$WORK/xorg/xorg.log" 2>/dev/null)"
  xorg_dummy_layout 1920x1080 1280x720 || fail "xrandr could not set up two monitors"
}

# The saver's windows, one "X,Y WxH" line each, sorted.
saver_windows() {
  local id
  for id in $(xdotool search --onlyvisible --name "Glade Wend" 2>/dev/null); do
    xwininfo -id "$id" | awk '/Absolute upper-left X/ { x = $NF } /Absolute upper-left Y/ { y = $NF }
      /^ *Width:/ { w = $NF } /^ *Height:/ { h = $NF } END { print x "," y " " w "x" h }'
  done | sort
}

# Waits up to 30 s for the saver's windows to be exactly $1 (lines as saver_windows prints them).
expect_windows() {
  local want=$1 got
  for _ in $(seq 150); do
    kill -0 "$APP_PID" 2>/dev/null || fail "the saver ended"
    got=$(saver_windows)
    [ "$got" = "$want" ] && return
    sleep 0.2
  done
  fail "the saver's windows are '$(tr '\n' ';' <<<"$got")', expected '$(tr '\n' ';' <<<"$want")'"
}

BOTH=$'0,0 1920x1080\n1920,0 1280x720'

start_saver() {
  start_two_monitors
  start_app "$GLADEWEND"
  expect_windows "$BOTH"
}

# Whether the monitor at rectangle "X Y W H" of screenshot $1 shows the ride: a picture, not a
# flat fill, brightest near its top centre, where the path's light is. Sets WHY when not, and
# HASH to the region's hash.
ride_shown() {
  local sd bx by
  read -r sd bx by HASH < <("$PNGSTAT" "$1" region $2) || { WHY="no region $2 in the screenshot"; return 1; }
  is_picture "$sd" || { WHY="monitor at $2 shows no picture (stddev $sd)"; return 1; }
  awk -v x="$bx" -v y="$by" 'BEGIN { exit !(x > 0.3 && x < 0.7 && y < 0.3) }' ||
    { WHY="monitor at $2 is brightest at ($bx, $by) of its size, not near its top centre"; return 1; }
}

# Whether a screenshot of the root window, taken now into $1, shows the ride in every
# rectangle after it. Sets WHY when not.
root_shows_rides() {
  local shot=$1 rect
  shift
  "$XPROBE" shot "$shot" || fail "screenshot"
  for rect in "$@"; do ride_shown "$shot" "$rect" || return 1; done
}

# Waits up to 30 s for a screenshot into $1 in which every rectangle after it shows the ride.
wait_rides() { retry_shots 60 root_shows_rides "$@"; }

case_both_painted() {
  start_saver
  wait_rides "$WORK/root.png" "$LEFT" "$RIGHT"
  keep_shot "$WORK/root.png" two_monitors.png
  xdotool key q
  expect_exit 0 30
  [ -z "$(saver_windows)" ] || fail "windows left after the run: $(saver_windows)"
}

# The pointer rests 5 pixels left of the border before the saver starts; the first motion after
# the guard sets the reference 4 pixels from it; then it crosses into the right monitor's window.
cross_border() {
  start_two_monitors
  xdotool mousemove 1915 500 || fail "xdotool could not place the pointer"
  start_app "$GLADEWEND"
  expect_windows "$BOTH"
  wait_rides "$WORK/root.png" "$LEFT" "$RIGHT"  # the ride's clock runs from before its first frame
  sleep 1                                       # past the 0.6 s guard
  xdotool mousemove 1916 500
  sleep 0.5
  expect_running 1 "the reference-setting motion ended the run"
  xdotool mousemove $((1916 + $1)) 500
}

case_border_move_7() {
  cross_border 7
  expect_exit 0 30
}

case_border_move_6() {
  cross_border 6
  expect_running 2 "a 6-pixel move over the border ended the run"
  xdotool key Escape
  expect_exit 0 30
}

# The plate is taken away once the ride shows: the returning monitor's ride must not need it.
case_output_off_and_on() {
  local prog
  prog=$(copy_program "$WORK/app" "$(dirname "$GLADEWEND")/plate.png")
  GLADEWEND=$prog start_saver
  wait_rides "$WORK/both.png" "$LEFT" "$RIGHT"
  rm "$WORK/app/plate.png"
  xorg_dummy_off DUMMY1
  expect_windows "0,0 1920x1080"
  wait_rides "$WORK/off.png" "$LEFT"
  local first=$HASH
  for _ in $(seq 20); do
    sleep 0.5
    wait_rides "$WORK/off.png" "$LEFT"
    [ "$HASH" != "$first" ] && break
  done
  [ "$HASH" != "$first" ] || fail "the remaining monitor stopped animating"
  xorg_dummy_layout 1920x1080 1280x720 || fail "xrandr could not switch DUMMY1 on again"
  expect_windows "$BOTH"
  wait_rides "$WORK/on.png" "$LEFT" "$RIGHT"
  keep_shot "$WORK/on.png" two_monitors_after_replug.png
  xdotool key q
  expect_exit 0 30
}

case_close_one() {
  start_saver
  local right
  right=$(xdotool search --onlyvisible --name "Glade Wend" | while read -r id; do
    xwininfo -id "$id" | grep -q "Absolute upper-left X:  1920$" && echo "$id"; done)
  [ -n "$right" ] || fail "no window on the right monitor"
  "$XPROBE" close "$right" || fail "could not send the close request"
  expect_exit 0 30
  [ -z "$(saver_windows)" ] || fail "windows left after the run: $(saver_windows)"
}

# A monitor that appears where none was when the saver started (the second one moved below the
# first) is covered there, and the place it left is dropped.
case_output_moved() {
  start_saver
  xrandr --output DUMMY1 --pos 0x1080 || fail "xrandr could not move DUMMY1"
  expect_windows $'0,0 1920x1080\n0,1080 1280x720'
  wait_rides "$WORK/moved.png" "$LEFT" "0 1080 1280 720"
  xdotool key q
  expect_exit 0 30
}

# A monitor that comes to mirror the other (the same rectangle twice) shares that one's ride:
# its own window goes; when it is moved apart again it gets a ride of its own back.
case_mirrored() {
  start_saver
  xrandr --addmode DUMMY1 gw1920x1080 2>/dev/null
  xrandr --output DUMMY1 --mode gw1920x1080 --same-as DUMMY0 || fail "xrandr could not mirror DUMMY0"
  expect_windows "0,0 1920x1080"
  wait_rides "$WORK/mirrored.png" "$LEFT"
  xorg_dummy_layout 1920x1080 1280x720 || fail "xrandr could not move DUMMY1 apart again"
  expect_windows "$BOTH"
  wait_rides "$WORK/apart.png" "$LEFT" "$RIGHT"
  xdotool key q
  expect_exit 0 30
}

# Waits up to 30 s for the keyboard focus to be on a window of the saver.
expect_keyboard_ours() {
  local focus
  for _ in $(seq 150); do
    focus=$(xdotool getwindowfocus 2>/dev/null)
    xdotool search --onlyvisible --name "Glade Wend" 2>/dev/null | grep -qx "$focus" && return
    sleep 0.2
  done
  fail "no window of the saver has the keyboard (the focus is on '$focus')"
}

# With no window manager nobody hands the keyboard on: when the monitor whose window has it goes,
# a key must still end the run, and again once the monitor has come back.
case_key_after_monitor_gone() {
  local round focus output left
  for round in gone back; do
    start_saver
    focus=$(xdotool getwindowfocus 2>/dev/null)
    # Drop the monitor whose window has the keyboard, whichever it is.
    if xwininfo -id "$focus" 2>/dev/null | grep -q "Absolute upper-left X:  1920$"; then
      output=DUMMY1 left="0,0 1920x1080"
    else
      output=DUMMY0 left="1920,0 1280x720"
    fi
    xorg_dummy_off "$output" || fail "xrandr could not switch $output off"
    expect_windows "$left"
    if [ "$round" = back ]; then
      xorg_dummy_layout 1920x1080 1280x720 || fail "xrandr could not switch $output on again"
      expect_windows "$BOTH"
    fi
    expect_keyboard_ours
    xdotool key q
    expect_exit 0 30
    xorg_dummy_stop
  done
}

"case_$1"
echo "PASS: $1"
