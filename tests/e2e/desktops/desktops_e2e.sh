#!/usr/bin/env bash
# End-to-end checks on the two largest desktops' compositors and a kiosk's, run headless by an
# unprivileged user (they refuse root) in a D-Bus session of their own: the idle mode on mutter
# (GNOME), which offers its idle time on the session bus only, and on KWin (KDE Plasma), which
# offers ext_idle_notifier_v1; the saver's frames at KWin's fractional and odd scales; and cage,
# which lays one window over all its outputs. Their packages are heavy, so these tests are a
# group of their own: `script/test desktops` installs them (script/packages/desktops.txt) and
# runs this group alone.
# Usage: desktops_e2e.sh CASE
source "$(dirname "$0")/../lib.sh"
source "$(dirname "$0")/../idle_lib.sh"
HERE=$(cd "$(dirname "$0")" && pwd)

DESK_USER=65534
DESK_PID=""
DESK_SOCKET=wayland-1  # the compositor's socket in its runtime folder
# The idle mode and the helpers end by their ids; the ride, with its compositor.
trap '[ -n "$HELPER_PID" ] && kill "$HELPER_PID" 2>/dev/null; [ -n "$APP_PID" ] && kill "$APP_PID" 2>/dev/null; stop_desktop; cleanup' EXIT

# A command as the desktop's user, in its session: "${AS_USER[@]}" CMD..., which keeps the
# command's process id that of a background job (the idle mode's rides are its children).
set_as_user() {
  AS_USER=(setpriv --reuid=$DESK_USER --regid=$DESK_USER --clear-groups env -i PATH=/usr/bin:/bin HOME="$DESK"
    XDG_RUNTIME_DIR="$DESK" WAYLAND_DISPLAY=$DESK_SOCKET DBUS_SESSION_BUS_ADDRESS="$DBUS_SESSION_BUS_ADDRESS"
    ASAN_OPTIONS="${ASAN_OPTIONS:-}" LANG=C.UTF-8)
}

# start_desktop [VAR=VALUE...] COMPOSITOR ARGS...: the compositor as the desktop's user, in a
# session bus of its own, on the socket $DESK_SOCKET; skips (status 77) where it cannot run.
start_desktop() {
  [ "$(id -u)" -eq 0 ] || { echo "SKIP: the compositor must be started as another user, which needs root"; exit 77; }
  DESK=$(mktemp -d /tmp/gladewend-desktop.XXXXXX)
  chown $DESK_USER:$DESK_USER "$DESK" "$WORK"
  chmod 700 "$DESK"
  DESK_SINCE=$(date +%s.%N)  # no input comes before the tests send some: idle from here
  # A session of its own (setsid): its whole process group, bus daemon and Xwayland included,
  # ends with the test.
  setsid setpriv --reuid=$DESK_USER --regid=$DESK_USER --clear-groups env -i PATH=/usr/bin:/bin HOME="$DESK" \
    XDG_RUNTIME_DIR="$DESK" XDG_SESSION_TYPE=wayland LANG=C.UTF-8 \
    dbus-run-session -- sh -c 'echo "$DBUS_SESSION_BUS_ADDRESS" > "$XDG_RUNTIME_DIR/bus"; exec env "$@"' sh "$@" \
    >"$DESK/compositor.log" 2>&1 &
  DESK_PID=$!
  for _ in $(seq 300); do
    kill -0 "$DESK_PID" 2>/dev/null || fail "the compositor ended: $(tail -n 20 "$DESK/compositor.log")"
    [ -S "$DESK/$DESK_SOCKET" ] && [ -s "$DESK/bus" ] && break
    sleep 0.1
  done
  [ -S "$DESK/$DESK_SOCKET" ] || fail "the compositor did not come up: $(tail -n 20 "$DESK/compositor.log")"
  export XDG_RUNTIME_DIR=$DESK WAYLAND_DISPLAY=$DESK_SOCKET DBUS_SESSION_BUS_ADDRESS=$(<"$DESK/bus")
  set_as_user
  sleep 1  # the compositor's own services settle on the bus
}

stop_desktop() {
  if [ -n "$DESK_PID" ]; then
    kill -TERM -- -"$DESK_PID" 2>/dev/null
    for _ in $(seq 50); do kill -0 -- -"$DESK_PID" 2>/dev/null || break; sleep 0.1; done
    kill -KILL -- -"$DESK_PID" 2>/dev/null
    wait "$DESK_PID" 2>/dev/null
  fi
  [ -n "${DESK:-}" ] && rm -rf "$DESK"
  DESK_PID=""
  return 0
}

start_mutter() {
  command -v mutter >/dev/null || { echo "SKIP: mutter is not installed (script/test desktops)"; exit 77; }
  start_desktop mutter --headless --wayland --no-x11 --wayland-display=wayland-1 --virtual-monitor 1280x720
}

# KWin's binary carries a file capability that a container's bounding set may lack (its start
# then fails with EPERM); a copy without it runs the same. Any client may use its fake input and
# take screenshots. start_kwin [W H [SCALE]]: one virtual output of W x H logical pixels (1280 x
# 720) at SCALE (1), whose mode is W x H times the scale.
start_kwin() {
  command -v kwin_wayland >/dev/null || { echo "SKIP: kwin_wayland is not installed (script/test desktops)"; exit 77; }
  cp /usr/bin/kwin_wayland "$WORK/kwin_wayland"
  chmod 755 "$WORK/kwin_wayland"
  start_desktop KWIN_WAYLAND_NO_PERMISSION_CHECKS=1 KWIN_SCREENSHOT_NO_PERMISSION_CHECKS=1 "$WORK/kwin_wayland" \
    --virtual --width "${1:-1280}" --height "${2:-720}" --scale "${3:-1}" --no-lockscreen --socket wayland-1
}

# cage with $1 headless outputs of 1280 x 720 side by side, its kiosk program a sleep; it takes
# the first free socket name.
start_cage() {
  command -v cage >/dev/null || { echo "SKIP: cage is not installed (script/test desktops)"; exit 77; }
  command -v grim >/dev/null || { echo "SKIP: grim is not installed"; exit 77; }
  DESK_SOCKET=wayland-0
  start_desktop WLR_BACKENDS=headless WLR_LIBINPUT_NO_DEVICES=1 WLR_RENDERER=pixman WLR_HEADLESS_OUTPUTS="$1" \
    cage -d -- sleep 3600
}

# The saver as the desktop's user, its protocol log on stderr.
start_saver_logged() {
  "${AS_USER[@]}" WAYLAND_DEBUG=client "$GLADEWEND" >"$WORK/stdout" 2>"$WORK/stderr" &
  APP_PID=$!
}

kwin_shot() { "${AS_USER[@]}" python3 "$HERE/kwin_shot.py" "$1" "$WORK/shot.png" && cp "$WORK/shot.png" "$2"; }
grim_shot() { "${AS_USER[@]}" grim -o "$1" "$WORK/shot.png" && cp "$WORK/shot.png" "$2"; }

# Whether the last column of picture $1 is black all the way down (five samples).
black_last_column() {
  local w h y r g b
  read -r w h _ < <("$PNGSTAT" "$1")
  for y in $((h / 10)) $((h * 3 / 10)) $((h / 2)) $((h * 7 / 10)) $((h * 9 / 10)); do
    read -r r g b < <("$PNGSTAT" "$1" $((w - 1)) "$y")
    [ $((r + g + b)) -gt 6 ] && return 1
  done
  return 0
}

start_idle_as_user() {
  IDLE_SINCE=$DESK_SINCE
  "${AS_USER[@]}" "$GLADEWEND" --idle "$@" >"$WORK/stdout" 2>"$WORK/stderr" &
  APP_PID=$!
}

mutter_key() { "${AS_USER[@]}" python3 "$HERE/mutter_input.py" 57 >"$WORK/input.log" 2>&1 || fail "mutter_input: $(cat "$WORK/input.log")"; }
kwin_key() { "${AS_USER[@]}" "$KWINKEY" 57 >"$WORK/input.log" 2>&1 || fail "kwinkey: $(cat "$WORK/input.log")"; }

# The ride starts after the idle time, a key ends it, and after the idle time again it starts
# again; SIGTERM ends the idle mode and its ride, quietly.
idle_again() {
  local key=$1
  ride_after_idle 3
  sleep 3  # the ride's windows are up and have the keyboard
  $key
  input_sent
  expect_ride_gone 30
  ride_after_idle 3
  expect_quiet_idle_end
}

# With the inhibitor held, no ride for 8 s; once it ends, the ride starts (at once where the
# session is asked again, as GNOME's is, or after the idle time).
release_and_expect_ride() {
  expect_no_ride 8
  end_inhibitor
  ride_after_idle 0
  expect_quiet_idle_end
}

case_mutter_idle_again() {
  start_mutter
  start_idle_as_user 0.05
  expect_source "GNOME (org.gnome.Mutter.IdleMonitor on the session bus)"
  idle_again mutter_key
}

case_mutter_session_inhibitor() {
  start_mutter
  start_inhibitor "${AS_USER[@]}" python3 "$HERE/gnome_inhibitor.py"
  start_idle_as_user 0.05
  expect_source "GNOME (org.gnome.Mutter.IdleMonitor on the session bus)"
  release_and_expect_ride
}

case_kwin_idle_again() {
  start_kwin
  start_idle_as_user 0.05
  expect_source "the compositor 'wayland-1' (ext_idle_notifier_v1)"
  idle_again kwin_key
}

case_kwin_idle_inhibitor() {
  start_kwin
  start_inhibitor "${AS_USER[@]}" "$WLINHIBIT"
  start_idle_as_user 0.05
  expect_source "the compositor 'wayland-1' (ext_idle_notifier_v1)"
  release_and_expect_ride
}

# The saver, its protocol logged, on KWin's one output of logical size $1 x $2 at scale $3, until
# the output shows the ride; its screenshot is kept as $4.
kwin_ride_at() {
  start_kwin "$1" "$2" "$3"
  start_saver_logged
  wait_rides_with kwin_shot Virtual-0
  keep_shot "$WORK/Virtual-0.png" "$4"
}

# At a fractional scale the frames have exactly the output's real pixels, shown at its logical
# size through a viewport: 1280 x 720 at 1.5 is a mode of 1920 x 1080 (KWin says scale 2 on
# wl_output, which made frames of 2560 x 1440).
case_kwin_fractional_scale() {
  kwin_ride_at 1280 720 1.5 kwin_scale_1_5.png
  expect_frames_of "$WORK/Virtual-0.png" 1920x1080
  grep -q 'wl_surface@[0-9]*\.attach(wl_buffer@' "$WORK/stderr" || fail "no frame was attached"
  grep -q 'wp_viewport@[0-9]*\.set_destination(1280, 720)' "$WORK/stderr" || fail "the viewport is not 1280x720"
  grep -q 'set_buffer_scale([02-9]' "$WORK/stderr" && fail "the surface was given a scale other than 1"
  kwin_key
  expect_exit 0 30
}

# An odd integer scale: 427 x 240 at 3 is a mode of 1281 x 720, every real pixel of it the ride's.
case_kwin_odd_scale() {
  kwin_ride_at 427 240 3 kwin_scale_3.png
  expect_frames_of "$WORK/Virtual-0.png" 1281x720
  black_last_column "$WORK/Virtual-0.png" && fail "the output's last column is black"
  kwin_key
  expect_exit 0 30
}

# cage lays the saver's windows over both its outputs at once (2560 x 720): one window shows a
# whole ride on each output, and the other is not shown.
case_cage_two_outputs() {
  start_cage 2
  start_saver_logged
  wait_rides_with grim_shot HEADLESS-1 HEADLESS-2
  keep_shot "$WORK/HEADLESS-1.png" cage_headless_1.png
  keep_shot "$WORK/HEADLESS-2.png" cage_headless_2.png
  grep -q 'xdg_toplevel@[0-9]*\.configure(2560, 720,' "$WORK/stderr" ||
    echo "note: cage did not lay a window over both outputs; each had its own"
  kill -TERM "$APP_PID"
  expect_exit 0 30
}

"case_$1"
echo "PASS: $1"
