#!/usr/bin/env bash
# End-to-end checks of the saver on a Wayland desktop: a headless sway with two outputs,
# HEADLESS-1 1920x1080 at (0, 0) and HEADLESS-2 1280x720 at (1920, 0), run by an unprivileged
# user (sway refuses root), with Xwayland so that DISPLAY is set too, as on a real desktop.
# grim takes each output's picture, wtype types, and our wlpointer tool is the pointer.
# Usage: wayland_e2e.sh CASE
source "$(dirname "$0")/../lib.sh"

source "$(dirname "$0")/../sway_headless.sh"
source "$(dirname "$0")/../idle_lib.sh"
PTR_PID=""
trap '[ -n "$PTR_PID" ] && kill "$PTR_PID" 2>/dev/null; [ -n "$HELPER_PID" ] && kill "$HELPER_PID" 2>/dev/null
      [ -n "${PLAYER_film:-}" ] && kill "$PLAYER_film" 2>/dev/null; [ -n "$BUS_PID" ] && kill "$BUS_PID" 2>/dev/null
      sway_headless_stop; cleanup' EXIT

LAYOUT_W=3200 LAYOUT_H=1080

# The two outputs (or $1 of them); skips (status 77) where sway cannot run.
start_sway() {
  local outputs=${1:-2}
  [ "$(id -u)" -eq 0 ] || { echo "SKIP: sway must be started as another user, which needs root"; exit 77; }
  command -v sway >/dev/null || { echo "SKIP: sway is not installed"; exit 77; }
  local sizes=(1920x1080 1280x720)
  sway_headless_start "${sizes[@]:0:$outputs}" || fail "sway did not come up: $(tail -n 20 "$SWAY_RUNTIME/sway.log")"
}

# The pointer tool, kept running for the whole test so the seat keeps its one pointer.
start_pointer() {
  mkfifo "$WORK/ptr.in" "$WORK/ptr.out"
  "$WLPOINTER" <"$WORK/ptr.in" >"$WORK/ptr.out" 2>"$WORK/ptr.err" &
  PTR_PID=$!
  exec 7>"$WORK/ptr.in" 8<"$WORK/ptr.out"
}

pointer() {
  local answer=""
  echo "$*" >&7
  read -r -t 30 answer <&8
  [ "$answer" = ok ] || fail "the pointer tool did not do '$*': $(cat "$WORK/ptr.err")"
}

# The pointer to (X, Y) of the layout.
pointer_to() { pointer abs "$1" "$2" $LAYOUT_W $LAYOUT_H; }

grim_shot() { grim -o "$1" "$2"; }

# Screenshots each output named until all show the ride.
wait_rides() { wait_rides_with grim_shot "$@"; }

start_saver() {
  start_app "$GLADEWEND"
  wait_rides HEADLESS-1 HEADLESS-2
}

# Ends with status 0 and prints nothing.
expect_quiet_end() {
  expect_exit 0 30
  [ -s "$WORK/stdout" ] && fail "output on stdout: $(cat "$WORK/stdout")"
  [ -s "$WORK/stderr" ] && fail "output on stderr: $(cat "$WORK/stderr")"
  return 0
}

# Ends with status 1 and exactly one line on stderr that starts with $1.
expect_one_line() {
  expect_exit 1 30
  [ "$(wc -l <"$WORK/stderr")" -eq 1 ] || fail "expected one line on stderr, got: $(cat "$WORK/stderr")"
  grep -q "^$1" "$WORK/stderr" || fail "the message is '$(cat "$WORK/stderr")', expected '$1…'"
}

case_both_painted() {
  start_sway
  [ -n "${DISPLAY:-}" ] || echo "note: no Xwayland, so DISPLAY is not set"
  start_saver
  keep_shot "$WORK/HEADLESS-1.png" wayland_headless_1.png
  keep_shot "$WORK/HEADLESS-2.png" wayland_headless_2.png
  # Both outputs are covered by windows of ours, full screen, at their real size.
  swaymsg -t get_tree -r | jq -r '.. | objects | select(.app_id? == "gladewend") | "\(.rect.x),\(.rect.y) \(.rect.width)x\(.rect.height)"' |
    sort >"$WORK/windows"
  [ "$(cat "$WORK/windows")" = $'0,0 1920x1080\n1920,0 1280x720' ] ||
    fail "the saver's windows are: $(tr '\n' ';' <"$WORK/windows")"
  wtype -s 600 -k space
  expect_quiet_end
}

case_key() {
  start_sway
  start_saver
  wtype -s 600 -k space
  expect_quiet_end
}

case_click() {
  start_sway
  start_pointer
  pointer_to 960 540
  start_saver
  pointer click
  expect_quiet_end
}

# The pointer rests at x = $1 (y = 500) when the saver starts; after the 0.6 s guard it moves to
# $2, then to $3. Which of the first two positions becomes the reference depends on when the
# saver drains the pointer's entry into its window (late on a loaded machine, the entry counts
# as the first position after the guard), so the cases choose positions where either way gives
# the same answer. The outputs' border lies at x = 1920.
move_from() {
  start_sway
  start_pointer
  pointer_to "$1" 500
  start_saver
  sleep 1
  pointer_to "$2" 500
  sleep 0.5
  expect_running 1 "the move from $1 to $2 ended the run"
  pointer_to "$3" 500
}

case_move_10() {
  move_from 1914 1915 1925
  expect_quiet_end
}

case_move_3_across() {
  move_from 1921 1918 1921
  expect_running 2 "a 3-pixel move over the border ended the run"
  wtype -s 600 -k Escape
  expect_quiet_end
}

case_move_6_across() {
  move_from 1922 1916 1922
  expect_running 2 "a 6-pixel move over the border ended the run"
  wtype -s 600 -k Escape
  expect_quiet_end
}

# An output that comes while the saver runs gets its ride; the delay is printed, not judged.
case_output_created() {
  start_sway
  start_saver
  local before after
  before=$(date +%s.%N)
  swaymsg create_output >/dev/null || fail "sway could not create an output"
  wait_rides HEADLESS-3
  after=$(date +%s.%N)
  keep_shot "$WORK/HEADLESS-3.png" wayland_headless_3.png
  awk -v a="$before" -v b="$after" 'BEGIN { printf "the new output showed the ride %.2f s after it was created\n", b - a }'
  wtype -s 600 -k space
  expect_quiet_end
}

# Two outputs with the same rectangle (the second one laid over the first) share one ride: one
# window of ours, which the compositor shows on both.
case_mirrored_outputs() {
  start_sway
  swaymsg output HEADLESS-2 mode 1920x1080 pos 0 0 >/dev/null || fail "sway could not lay HEADLESS-2 over HEADLESS-1"
  start_saver
  keep_shot "$WORK/HEADLESS-2.png" wayland_mirrored.png
  swaymsg -t get_tree -r | jq -r '.. | objects | select(.app_id? == "gladewend") | "\(.rect.x),\(.rect.y) \(.rect.width)x\(.rect.height)"' >"$WORK/windows"
  [ "$(cat "$WORK/windows")" = "0,0 1920x1080" ] || fail "the saver's windows are: $(tr '\n' ';' <"$WORK/windows")"
  wtype -s 600 -k space
  expect_quiet_end
}

# The saver, its protocol logged, on sway's one output at scale $1, until the output shows the
# ride; its screenshot is kept as $2.
sway_ride_at() {
  start_sway 1
  swaymsg output HEADLESS-1 scale "$1" >/dev/null || fail "sway could not scale HEADLESS-1"
  WAYLAND_DEBUG=client start_app "$GLADEWEND"
  wait_rides HEADLESS-1
  keep_shot "$WORK/HEADLESS-1.png" "$2"
}

# An output of scale 2 gets frames at its real pixel size, which the compositor shows as they
# are: the protocol log shows the frames' size and the scale the surface is given.
case_scale_2() {
  sway_ride_at 2 wayland_scale_2.png
  expect_frames_of "$WORK/HEADLESS-1.png" 1920x1080
  grep -q 'wl_surface@[0-9]*\.set_buffer_scale(2)' "$WORK/stderr" || fail "the surface was not given scale 2"
  wtype -s 600 -k space
  expect_exit 0 30
}

# An output of scale 1.5, which sway announces as scale 2 on wl_output: frames of its real
# 1920 x 1080 pixels, shown at its logical 1280 x 720 through a viewport (2560 x 1440 before,
# which sway scaled down).
case_scale_1_5() {
  sway_ride_at 1.5 wayland_scale_1_5.png
  expect_frames_of "$WORK/HEADLESS-1.png" 1920x1080
  grep -q 'wp_viewport@[0-9]*\.set_destination(1280, 720)' "$WORK/stderr" || fail "the viewport is not 1280x720"
  wtype -s 600 -k space
  expect_exit 0 30
}

# Both outputs show their first frame together: every window's first frame is attached before
# any window's second.
case_first_frames_together() {
  start_sway
  WAYLAND_DEBUG=client start_app "$GLADEWEND"
  wait_rides HEADLESS-1 HEADLESS-2
  local first
  first=$(grep -o 'wl_surface@[0-9]*\.attach(wl_buffer' "$WORK/stderr" | cut -d. -f1 |
    awk '{ if (seen[$0]++) exit; n++ } END { print n + 0 }')
  [ "$first" = 2 ] || fail "$first window(s) had their first frame before the other's: $(grep -o 'wl_surface@[0-9]*\.attach(wl_buffer' "$WORK/stderr" | head -n 4 | tr '\n' ' ')"
  wtype -s 600 -k space
  expect_exit 0 30
}

case_close_one() {
  start_sway
  start_saver
  swaymsg 'focus output HEADLESS-2' >/dev/null || fail "sway could not focus HEADLESS-2"
  swaymsg kill >/dev/null || fail "sway could not close the window"
  expect_quiet_end
}

case_compositor_exits() {
  start_sway
  start_saver
  swaymsg exit >/dev/null 2>&1
  expect_one_line "lost the connection to the Wayland compositor '$WAYLAND_DISPLAY'"
}

# The X11 path, asked for by name, under Xwayland: the compositor's end is the X server's end,
# told in one line of ours.
case_xwayland_compositor_exits() {
  start_sway
  [ -n "${DISPLAY:-}" ] || { echo "SKIP: Xwayland is not installed"; exit 77; }
  SDL_VIDEODRIVER=x11 start_app "$GLADEWEND"
  timeout 60 xdotool search --sync --onlyvisible --name "Glade Wend" >/dev/null 2>&1 || fail "no window on Xwayland"
  sleep 1
  swaymsg exit >/dev/null 2>&1
  expect_one_line "lost the connection to the X display '$DISPLAY'"
}

case_no_output() {
  start_sway 0
  start_app "$GLADEWEND"
  expect_one_line "no output to show the ride on"
}

# Shared memory that cannot be had (here a file-size limit the memory file counts against):
# one line, and no file of ours anywhere in /dev/shm.
case_no_shared_memory() {
  start_sway
  ls /dev/shm >"$WORK/shm.before"
  (trap '' XFSZ; ulimit -f 1024; exec "$GLADEWEND") >"$WORK/stdout" 2>"$WORK/stderr" &
  APP_PID=$!
  expect_one_line "cannot reserve shared memory for two "
  ls /dev/shm >"$WORK/shm.after"
  cmp -s "$WORK/shm.before" "$WORK/shm.after" || fail "files left in /dev/shm: $(comm -13 "$WORK/shm.before" "$WORK/shm.after")"
}

# The idle mode on sway, which offers org_kde_kwin_idle: the ride on both outputs after 3 s
# without input, a key ends it, and after 3 s more it starts again.
case_idle_again() {
  start_sway
  start_idle 0.05
  expect_source "the compositor '$WAYLAND_DISPLAY' (org_kde_kwin_idle)"
  ride_after_idle 3
  wait_rides HEADLESS-1 HEADLESS-2
  keep_shot "$WORK/HEADLESS-2.png" wayland_idle_ride.png
  wtype -s 600 -k space
  input_sent
  expect_ride_gone 30
  ride_after_idle 3
  wait_rides HEADLESS-1 HEADLESS-2
  wtype -s 600 -k space
  input_sent
  expect_ride_gone 30
  kill -TERM "$APP_PID"
  expect_quiet_end_after_line
}

# A shown window that holds an idle inhibitor (a video playing) holds the ride back; once it
# closes, the ride starts after the idle time.
case_idle_inhibited() {
  start_sway
  start_inhibitor "$WLINHIBIT"
  start_idle 0.05
  expect_source "the compositor '$WAYLAND_DISPLAY' (org_kde_kwin_idle)"
  expect_no_ride 8
  end_inhibitor
  ride_after_idle 3
  kill -TERM "$APP_PID"
  expect_quiet_end_after_line
}

# sway serves no org.freedesktop.ScreenSaver: the idle mode does, and a player that inhibits
# there (an X11 player under Xwayland, VLC, a browser) holds the ride back until it lifts it.
case_idle_bus_player() {
  start_sway
  start_bus
  start_idle 0.05
  expect_source "the compositor '$WAYLAND_DISPLAY' (org_kde_kwin_idle)"
  start_player film
  expect_no_ride 7
  kill -USR1 "$PLAYER_film"
  for _ in $(seq 50); do grep -q released "$WORK/player.film.out" && break; sleep 0.1; done
  input_sent
  ride_after_idle 3
  kill -TERM "$APP_PID"
  expect_quiet_end_after_line
}

# The compositor's end is the session's: the idle mode and its ride end with status 0.
case_idle_session_ends() {
  start_sway
  start_idle 0.05
  ride_after_idle 3
  swaymsg exit >/dev/null 2>&1
  expect_exit 0 30
}

# Status 0, and nothing but the idle mode's one line.
expect_quiet_end_after_line() {
  expect_exit 0 30
  [ "$(wc -l <"$WORK/stdout")" = 1 ] || fail "output on stdout: $(cat "$WORK/stdout")"
  [ -s "$WORK/stderr" ] && fail "output on stderr: $(cat "$WORK/stderr")"
  return 0
}

"case_$1"
echo "PASS: $1"
