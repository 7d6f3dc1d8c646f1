# Starting a headless sway (wlroots' headless backend, software rendering) for the Wayland
# end-to-end tests and for bench/saver_cpu.sh. sway refuses to run as root, so it runs as the
# unprivileged user nobody, in a runtime folder of its own, with Xwayland where it is installed.

SWAY_USER=65534
SWAY_PID="" SWAY_RUNTIME=""

# sway_headless_start OUTPUT...: sway with one headless output per argument ("WxH"), placed
# side by side from the left in the order given, named HEADLESS-1, HEADLESS-2, ... Sets SWAY_PID
# at once, so a caller can always stop it; exports XDG_RUNTIME_DIR, WAYLAND_DISPLAY, SWAYSOCK
# and, with Xwayland, DISPLAY, and returns 0 once the outputs are there; returns 1 after 30 s
# (the log is in $SWAY_RUNTIME/sway.log). With no argument sway runs without any output.
sway_headless_start() {
  SWAY_RUNTIME=$(mktemp -d /tmp/gladewend-sway.XXXXXX)
  chown "$SWAY_USER:$SWAY_USER" "$SWAY_RUNTIME"
  chmod 700 "$SWAY_RUNTIME"
  local i=1 x=0 size xwayland=""
  command -v Xwayland >/dev/null && xwayland="xwayland force"
  {
    for size in "$@"; do
      echo "output HEADLESS-$i mode $size position $x 0"
      x=$((x + ${size%x*})) i=$((i + 1))
    done
    echo "$xwayland"
    # Root (the tests' user) may use the X server as well; the display's name for the caller.
    echo "exec sh -c 'xhost +si:localuser:root >/dev/null 2>&1; echo \"\$DISPLAY\" > $SWAY_RUNTIME/display'"
  } >"$SWAY_RUNTIME/config"
  chown "$SWAY_USER:$SWAY_USER" "$SWAY_RUNTIME/config"
  setpriv --reuid=$SWAY_USER --regid=$SWAY_USER --clear-groups env -i PATH="$PATH" HOME="$SWAY_RUNTIME" \
    XDG_RUNTIME_DIR="$SWAY_RUNTIME" WLR_BACKENDS=headless WLR_LIBINPUT_NO_DEVICES=1 WLR_RENDERER=pixman \
    WLR_HEADLESS_OUTPUTS=$# sway -c "$SWAY_RUNTIME/config" >"$SWAY_RUNTIME/sway.log" 2>&1 &
  SWAY_PID=$!
  export XDG_RUNTIME_DIR=$SWAY_RUNTIME
  local display sock
  for _ in $(seq 300); do
    kill -0 "$SWAY_PID" 2>/dev/null || return 1
    display=$(cd "$SWAY_RUNTIME" && ls wayland-? 2>/dev/null | head -n1) || true
    sock=$(ls "$SWAY_RUNTIME"/sway-ipc.*.sock 2>/dev/null | head -n1) || true
    if [ -n "$display" ] && [ -n "$sock" ] && [ -s "$SWAY_RUNTIME/display" ] &&
      [ "$(swaymsg -s "$sock" -t get_outputs -r 2>/dev/null | jq length)" = "$#" ]; then
      export WAYLAND_DISPLAY=$display SWAYSOCK=$sock
      [ -n "$xwayland" ] && export DISPLAY=$(<"$SWAY_RUNTIME/display")
      return 0
    fi
    sleep 0.1
  done
  return 1
}

sway_headless_stop() {
  if [ -n "$SWAY_PID" ]; then
    kill "$SWAY_PID" 2>/dev/null || true
    wait "$SWAY_PID" 2>/dev/null || true
  fi
  if [ -n "$SWAY_RUNTIME" ]; then rm -rf "$SWAY_RUNTIME"; fi
  SWAY_PID="" SWAY_RUNTIME=""
  return 0
}
