# Starting an Xvfb on a free display number (it tells its number through -displayfd), for the
# end-to-end tests and for bench/saver_cpu.sh.

# xvfb_start SCREEN DIR [ARGS...]: an Xvfb with one screen of SCREEN (WxHxDEPTH) and ARGS, its
# log in DIR/xvfb.log. Sets XVFB_PID at once, so a caller can always stop it; exports DISPLAY
# and returns 0 once the server answers, or returns 1 after 10 s.
xvfb_start() {
  local screen=$1 dir=$2
  shift 2
  Xvfb -displayfd 3 -screen 0 "$screen" -nolisten tcp "$@" 3>"$dir/display" 2>"$dir/xvfb.log" &
  XVFB_PID=$!
  for _ in $(seq 100); do
    [ -s "$dir/display" ] && break
    sleep 0.1
  done
  [ -s "$dir/display" ] || return 1
  export DISPLAY=":$(head -n1 "$dir/display")"
}
