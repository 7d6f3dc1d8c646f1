#!/usr/bin/env bash
# End-to-end checks of the idle mode on the two largest desktops' compositors, run headless by an
# unprivileged user (they refuse root) in a D-Bus session of their own: mutter (GNOME), which
# offers its idle time on the session bus only, and KWin (KDE Plasma), which offers
# ext_idle_notifier_v1. Their packages are heavy, so these tests are a group of their own:
# `script/test desktops` installs them (script/packages/desktops.txt) and runs this group alone.
# Usage: desktops_e2e.sh CASE
source "$(dirname "$0")/../lib.sh"
source "$(dirname "$0")/../idle_lib.sh"
HERE=$(cd "$(dirname "$0")" && pwd)

DESK_USER=65534
DESK_PID=""
# The idle mode and the helpers end by their ids; the ride, with its compositor.
trap '[ -n "$HELPER_PID" ] && kill "$HELPER_PID" 2>/dev/null; [ -n "$APP_PID" ] && kill "$APP_PID" 2>/dev/null; stop_desktop; cleanup' EXIT

# A command as the desktop's user, in its session: "${AS_USER[@]}" CMD..., which keeps the
# command's process id that of a background job (the idle mode's rides are its children).
set_as_user() {
  AS_USER=(setpriv --reuid=$DESK_USER --regid=$DESK_USER --clear-groups env -i PATH=/usr/bin:/bin HOME="$DESK"
    XDG_RUNTIME_DIR="$DESK" WAYLAND_DISPLAY=wayland-1 DBUS_SESSION_BUS_ADDRESS="$DBUS_SESSION_BUS_ADDRESS"
    ASAN_OPTIONS="${ASAN_OPTIONS:-}" LANG=C.UTF-8)
}

# start_desktop [VAR=VALUE...] COMPOSITOR ARGS...: the compositor as the desktop's user, in a
# session bus of its own, on the socket wayland-1; skips (status 77) where it cannot run.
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
    [ -S "$DESK/wayland-1" ] && [ -s "$DESK/bus" ] && break
    sleep 0.1
  done
  [ -S "$DESK/wayland-1" ] || fail "the compositor did not come up: $(tail -n 20 "$DESK/compositor.log")"
  export XDG_RUNTIME_DIR=$DESK WAYLAND_DISPLAY=wayland-1 DBUS_SESSION_BUS_ADDRESS=$(<"$DESK/bus")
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
# then fails with EPERM); a copy without it runs the same. Any client may use its fake input.
start_kwin() {
  command -v kwin_wayland >/dev/null || { echo "SKIP: kwin_wayland is not installed (script/test desktops)"; exit 77; }
  cp /usr/bin/kwin_wayland "$WORK/kwin_wayland"
  chmod 755 "$WORK/kwin_wayland"
  start_desktop KWIN_WAYLAND_NO_PERMISSION_CHECKS=1 "$WORK/kwin_wayland" --virtual --width 1280 --height 720 \
    --no-lockscreen --socket wayland-1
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

"case_$1"
echo "PASS: $1"
