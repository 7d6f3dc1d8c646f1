#!/usr/bin/env bash
# End-to-end checks of the saver under a private X server, with xdotool as the user.
# Usage: saver_e2e.sh CASE
source "$(dirname "$0")/lib.sh"

caption="Glade Wend — 583 Software"
version="Gladewend 1.0 — 583 Software"

case_version() {
  # No display and an impossible video driver: the version line must not need graphics.
  local out
  for args in "--version" "--VERSION --windowed" "notes.txt --version 3"; do
    out=$(env -u DISPLAY SDL_VIDEODRIVER=no-such-driver "$GLADEWEND" $args 2>"$WORK/stderr") || fail "status $? for $args"
    [ "$out" = "$version" ] || fail "version line for '$args' was '$out'"
    [ -s "$WORK/stderr" ] && fail "stderr not empty for $args"
  done
  return 0
}

case_windowed_geometry() {
  start_x
  SDL_VIDEO_WINDOW_POS=500,500 start_app "$GLADEWEND" --Windowed
  local id info
  id=$(wait_window)
  [ "$(xdotool getwindowname "$id")" = "$caption" ] || fail "caption is '$(xdotool getwindowname "$id")'"
  info=$(xwininfo -id "$id")
  grep -q "Absolute upper-left X:  60$" <<<"$info" || fail "window x: $info"
  grep -q "Absolute upper-left Y:  40$" <<<"$info" || fail "window y: $info"
  grep -q "Width: 1100$" <<<"$info" || fail "window width: $info"
  grep -q "Height: 640$" <<<"$info" || fail "window height: $info"
  wait_picture "$WORK/window.png" "$id"
  keep_shot "$WORK/window.png" windowed.png
  read -r w h _ < <("$PNGSTAT" "$WORK/window.png")
  [ "$w $h" = "1100 640" ] || fail "screenshot is ${w}x${h}"
  xdotool key --window "$id" space
  expect_exit 0 30
}

# The saver starts with the pointer resting inside its window (Xvfb's pointer starts at the
# screen's centre), so nothing but the test's own input reaches it.
start_windowed() {
  start_x
  start_app "$GLADEWEND" --windowed
  WID=$(wait_window)
}

case_key() {
  start_windowed
  xdotool key a
  expect_exit 0 30
}

case_click() {
  # At once: the click may come in the same instant as the window's focus, and still counts.
  start_windowed
  xdotool click 1
  expect_exit 0 30
}

# The guard against the first motions runs from the first frame, which on a loaded machine comes
# well after the window: the moves wait for the picture.
case_move_7() {
  start_windowed
  wait_picture "$WORK/window.png" "$WID"
  sleep 1.5
  xdotool mousemove_relative -- 1 0   # the first motion after the guard sets the reference
  sleep 0.5
  expect_running 1 "the reference-setting motion ended the run"
  xdotool mousemove_relative -- 7 0
  expect_exit 0 30
}

case_move_6() {
  start_windowed
  wait_picture "$WORK/window.png" "$WID"
  sleep 1.5
  xdotool mousemove_relative -- 0 1
  sleep 0.5
  xdotool mousemove_relative -- 6 0
  sleep 0.3
  xdotool mousemove_relative -- 0 6
  expect_running 2 "a 6-pixel move ended the run"
  xdotool key Escape
  expect_exit 0 30
}

# The caption as window managers read it, windowed and full screen: _NET_WM_NAME in UTF-8 and
# WM_NAME in a type that decodes to the same words (not UTF-8 bytes taken as Latin-1), whatever
# the locale the program runs in.
case_title() {
  start_x
  local args id props want
  for args in --windowed ""; do
    LC_ALL=C start_app "$GLADEWEND" $args
    id=$(wait_window)
    props=$(LC_ALL=C.UTF-8 xprop -id "$id" _NET_WM_NAME WM_NAME) || fail "xprop: $props"
    echo "${args:-full screen}: $props"
    want="_NET_WM_NAME(UTF8_STRING) = \"$caption\""
    grep -qxF "$want" <<<"$props" || fail "${args:-full screen}: no $want"
    grep -qxE "WM_NAME\((STRING|COMPOUND_TEXT)\) = \"$caption\"" <<<"$props" ||
      fail "${args:-full screen}: WM_NAME is not the caption"
    xdotool key --window "$id" space
    expect_exit 0 30
  done
}

case_close() {
  start_windowed
  "$XPROBE" close "$WID" || fail "could not send the close request"
  expect_exit 0 30
}

case_fullscreen() {
  # A flat plate of known color: the screen must show exactly that color everywhere.
  start_x
  local prog
  prog=$(copy_program "$WORK/app" "$FLAT_PLATE")
  start_app "$prog"
  local id info
  id=$(wait_window)
  info=$(xwininfo -id "$id")
  grep -q "Width: 1280$" <<<"$info" || fail "full screen width: $info"
  grep -q "Height: 1024$" <<<"$info" || fail "full screen height: $info"
  sleep 1
  "$XPROBE" shot "$WORK/root.png" || fail "screenshot"
  # Every pixel is the plate's color, but for the few that a faint mote brightens.
  read -r exact below total < <("$PNGSTAT" "$WORK/root.png" near 40 90 30 0)
  read -r faint below_faint _ < <("$PNGSTAT" "$WORK/root.png" near 40 90 30 20)
  [ "$total" -eq $((1280 * 1024)) ] || fail "screenshot has $total pixels"
  [ "$below" -eq 0 ] && [ "$faint" -eq "$total" ] || fail "pixels off the plate's color: $((total - faint))"
  [ $((exact * 100)) -ge $((total * 99)) ] || fail "only $exact of $total pixels are the plate's color"
  xdotool key q
  expect_exit 0 30
}

case_missing_plate() {
  start_x
  local prog
  prog=$(copy_program "$WORK/bare")
  "$prog" --windowed >"$WORK/stdout" 2>"$WORK/stderr" && fail "ran without a plate"
  local status=$?
  [ $status -eq 1 ] || fail "status $status"
  [ "$(cat "$WORK/stderr")" = "plate.png not found beside the program" ] || fail "message: $(cat "$WORK/stderr")"
}

# Exactly one line, the program's own: no display library may complain first, also where no
# XDG_RUNTIME_DIR tells where a Wayland compositor would listen.
case_no_display() {
  local runtime
  for runtime in "-u XDG_RUNTIME_DIR" "XDG_RUNTIME_DIR=$WORK"; do
    # shellcheck disable=SC2086
    env -u DISPLAY -u WAYLAND_DISPLAY -u SDL_VIDEODRIVER $runtime "$GLADEWEND" --windowed >"$WORK/stdout" 2>"$WORK/stderr" &&
      fail "ran without a display ($runtime)"
    [ "$(wc -l <"$WORK/stderr")" -eq 1 ] && grep -q "^no display available: " "$WORK/stderr" ||
      fail "stderr with $runtime: $(cat "$WORK/stderr")"
  done
  return 0
}

# Without a session bus in the environment the saver and the hack start no process: libdbus,
# asked by SDL for an input-method service, would start a bus daemon that outlives us.
case_starts_no_bus_daemon() {
  command -v strace >/dev/null || fail "strace is missing (script/packages/test.txt)"
  start_x
  local mode program
  for mode in --windowed --root; do
    env -u DBUS_SESSION_BUS_ADDRESS strace -f -qq -e trace=execve -o "$WORK/trace" "$GLADEWEND" $mode \
      >"$WORK/stdout" 2>"$WORK/stderr" &
    APP_PID=$!
    [ "$mode" = --windowed ] && wait_window >/dev/null
    sleep 2  # past the start, frames flowing
    program=$(pgrep -P "$APP_PID" -x "$(basename "$GLADEWEND")") || fail "$mode: the program is not running"
    kill -TERM "$program"
    for _ in $(seq 100); do kill -0 "$program" 2>/dev/null || break; sleep 0.1; done
    [ "$(grep -c 'execve(' "$WORK/trace")" -eq 1 ] || fail "$mode started processes: $(grep 'execve(' "$WORK/trace" | xargs)"
    expect_exit 0 30
  done
  return 0
}

# The X server goes away under a running saver, full screen and in a window: one line of ours,
# status 1.
case_display_lost() {
  local args display
  for args in "" "--windowed"; do
    start_x
    display=$DISPLAY
    # shellcheck disable=SC2086
    start_app "$GLADEWEND" $args
    wait_window >/dev/null
    sleep 1  # frames are flowing
    kill -KILL "$XVFB_PID"
    wait "$XVFB_PID" 2>/dev/null
    XVFB_PID=""
    expect_exit 1 30
    [ "$(cat "$WORK/stderr")" = "lost the connection to the X display '$display'" ] ||
      fail "stderr for '$args': $(cat "$WORK/stderr")"
  done
  return 0
}

"case_$1"
echo "PASS: $1"
