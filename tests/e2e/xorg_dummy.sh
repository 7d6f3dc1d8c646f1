# A real Xorg server with the dummy video driver, for what Xvfb cannot show: several monitors
# (RandR outputs) on one desktop, switched off and on at will. Sourced by the end-to-end tests
# and the benchmarks. Needs root (Xorg takes a configuration file from anywhere only then) and
# the packages xserver-xorg-core, xserver-xorg-video-dummy and x11-xserver-utils.
#
#   xorg_dummy_start DIR    start a server with its files in DIR; exports DISPLAY, sets XORG_PID
#   xorg_dummy_layout A [B] DUMMY0 at (0, 0) in mode A (e.g. 1920x1080) and DUMMY1 to its right
#                           in mode B, or off when B is not given; modes WxH at 60 Hz
#   xorg_dummy_off OUTPUT   switch OUTPUT (DUMMY0, DUMMY1) off
#   xorg_dummy_stop         end the server

XORG_PID=""

# Every mode an output takes, made from its size alone (60 Hz, blanking as CVT reduced blanking
# gives it); the dummy driver accepts any timing.
_xorg_dummy_mode() {
  local w=${1%x*} h=${1#*x} name="gw$1"
  if ! grep -q "^ *$name " <<<"$(xrandr -q)"; then
    xrandr --newmode "$name" "$(awk -v w="$w" -v h="$h" 'BEGIN { printf "%.2f", (w + 160) * (h + 30) * 60 / 1e6 }')" \
      "$w" $((w + 48)) $((w + 80)) $((w + 160)) "$h" $((h + 3)) $((h + 8)) $((h + 30)) +hsync -vsync || return 1
  fi
  echo "$name"
}

xorg_dummy_start() {
  local dir=$1
  [ "$(id -u)" -eq 0 ] || { echo "xorg_dummy: Xorg with a configuration of our own needs root" >&2; return 1; }
  command -v Xorg >/dev/null && command -v xrandr >/dev/null ||
    { echo "xorg_dummy: Xorg or xrandr is missing; run script/bootstrap test" >&2; return 1; }
  mkdir -p "$dir"
  cat >"$dir/xorg.conf" <<'CONF'
Section "ServerFlags"
  Option "AutoAddDevices" "false"
  Option "AutoAddGPU" "false"
  Option "DontVTSwitch" "true"
EndSection
Section "Device"
  Identifier "dummy"
  Driver "dummy"
  VideoRam 256000
EndSection
Section "Monitor"
  Identifier "monitor"
  HorizSync 5.0-1000.0
  VertRefresh 5.0-200.0
EndSection
Section "Screen"
  Identifier "screen"
  Device "dummy"
  Monitor "monitor"
  DefaultDepth 24
  SubSection "Display"
    Depth 24
    Virtual 4096 2048
  EndSubSection
EndSection
CONF
  # From the directory itself: the server leaves nothing in the caller's.
  (cd "$dir" && exec Xorg -displayfd 3 -config "$dir/xorg.conf" -noreset -nolisten tcp -logfile "$dir/xorg.log" \
    3>"$dir/display" >"$dir/xorg.out" 2>&1) &
  XORG_PID=$!
  for _ in $(seq 300); do
    [ -s "$dir/display" ] && break
    kill -0 "$XORG_PID" 2>/dev/null || break
    sleep 0.1
  done
  if [ ! -s "$dir/display" ]; then
    echo "xorg_dummy: Xorg did not start: $(grep -h "(EE)" "$dir/xorg.log" "$dir/xorg.out" 2>/dev/null | head -n 5)" >&2
    return 1
  fi
  export DISPLAY=":$(head -n1 "$dir/display")"
}

xorg_dummy_layout() {
  local a b
  a=$(_xorg_dummy_mode "$1") || return 1
  if [ -n "${2:-}" ]; then
    b=$(_xorg_dummy_mode "$2") || return 1
    xrandr --addmode DUMMY1 "$b" 2>/dev/null
    xrandr --addmode DUMMY0 "$a" 2>/dev/null
    xrandr --output DUMMY0 --mode "$a" --pos 0x0 --output DUMMY1 --mode "$b" --pos "${1%x*}x0"
  else
    xrandr --addmode DUMMY0 "$a" 2>/dev/null
    xrandr --output DUMMY1 --off --output DUMMY0 --mode "$a" --pos 0x0
  fi
}

xorg_dummy_off() { xrandr --output "$1" --off; }

# Never fails, so that it may stand in an exit trap under `set -e`.
xorg_dummy_stop() {
  [ -n "$XORG_PID" ] || return 0
  kill "$XORG_PID" 2>/dev/null || true
  for _ in $(seq 50); do
    kill -0 "$XORG_PID" 2>/dev/null || break
    sleep 0.1
  done
  kill -9 "$XORG_PID" 2>/dev/null || true
  wait "$XORG_PID" 2>/dev/null || true
  XORG_PID=""
}
