#!/usr/bin/env bash
# End-to-end runs under the real screen-saver daemons from Debian's packages, XScreenSaver and
# mate-screensaver, with the Debian package installed system-wide for the length of the test so
# that each daemon finds the program where a user's would. The daemons run as an ordinary user
# (nobody, with a scratch home of its own; XScreenSaver starts no hack as root) under Xvfb.
# Runs as root; removes the package and ends every process it started, also on failure.
# Usage: daemon_e2e.sh CASE      (DEB_DIR holds the package made by script/package)
source "$(dirname "$0")/lib.sh"

SKIP=77  # ctest's SKIP_RETURN_CODE for these tests
PACKAGE_INSTALLED=""
USER_HOME=""
SESSION=""  # session id of the daemon and everything it started

[ "$(id -u)" -eq 0 ] || { echo "SKIP: installing the package system-wide needs root"; exit $SKIP; }
DEB=$(ls "$DEB_DIR"/gladewend_*.deb 2>/dev/null | head -n1)
[ -n "$DEB" ] || fail "no package in $DEB_DIR (made by the package test)"

# Ends everything in the daemon's session, by process id.
end_session() {
  [ -n "$SESSION" ] || return 0
  local pids round
  for round in TERM TERM TERM KILL; do
    pids=$(ps -e -o pid=,sid= | awk -v s="$SESSION" '$2 == s { print $1 }')
    [ -n "$pids" ] || break
    # shellcheck disable=SC2086
    kill "-$round" $pids 2>/dev/null
    sleep 0.5
  done
  SESSION=""
}

apt_quiet() {
  apt-get -y -qq -o DPkg::Lock::Timeout=600 --no-install-recommends "$@" >>"$WORK/apt.log" 2>&1
}

daemon_cleanup() {
  end_session
  if [ -n "$PACKAGE_INSTALLED" ]; then
    apt_quiet purge gladewend || echo "could not remove the package: $(tail -n3 "$WORK/apt.log")" >&2
  fi
  [ -n "$USER_HOME" ] && rm -rf "$USER_HOME"
  cleanup
}
trap daemon_cleanup EXIT

install_package() {
  dpkg-query -W -f='${Status}' gladewend 2>/dev/null | grep -q 'install ok installed' &&
    fail "gladewend is installed system-wide already; remove it first (this test installs and removes its own)"
  PACKAGE_INSTALLED=yes
  apt_quiet install "$(realpath "$DEB")" || fail "apt-get install $DEB: $(tail -n5 "$WORK/apt.log")"
  [ -x /usr/libexec/xscreensaver/gladewend ] || fail "the package put no hack at /usr/libexec/xscreensaver/gladewend"
}

# An X server that the ordinary user may connect to, and that user's scratch home.
start_user_desktop() {
  start_x -ac
  USER_HOME=$(mktemp -d /tmp/gladewend-home.XXXXXX)
  mkdir -m 700 "$USER_HOME/run"
  chown -R nobody:nogroup "$USER_HOME"
}

# The ordinary user's command line: nobody, in a clean environment of the scratch home.
user_env() {
  USER_CMD=(setpriv --reuid=nobody --regid=nogroup --clear-groups
    env -i HOME="$USER_HOME" USER=nobody LOGNAME=nobody PATH=/usr/local/bin:/usr/bin:/bin
    DISPLAY="$DISPLAY" XDG_RUNTIME_DIR="$USER_HOME/run" XDG_CURRENT_DESKTOP=MATE)
  [ -n "${BUS:-}" ] && USER_CMD+=(DBUS_SESSION_BUS_ADDRESS="$BUS")
  return 0
}

as_user() {
  user_env
  "${USER_CMD[@]}" "$@"
}

# Starts a daemon as the user in a session of its own (so that everything it starts can be
# found and ended), its output to the file $1.
start_daemon() {
  local log=$1
  shift
  user_env
  # Not a process-group leader, so setsid makes this very process the session's leader.
  (exec setsid "${USER_CMD[@]}" "$@") >"$log" 2>&1 </dev/null &
  SESSION=$!
}

# Polls `$2...` every 0.1 s for up to $1 seconds; true once it succeeds.
poll() {
  local limit=$1
  shift
  local end=$((SECONDS + limit))
  while [ $SECONDS -lt $end ]; do
    "$@" && return 0
    sleep 0.1
  done
  "$@"
}

# The ids of the live Gladewend processes in the daemon's session, if any. One that has ended
# but waits to be reaped (its daemon gone, by whatever adopted it) counts as gone.
hack_pids() { ps -o pid=,stat=,comm= -s "$SESSION" | awk '$3 == "gladewend" && $2 !~ /^Z/ { print $1 }'; }
leader_gone() { ! ps -o stat= -p "$SESSION" | grep -qv '^Z'; }
hack_running() { [ -n "$(hack_pids)" ]; }
hack_gone() { [ -z "$(hack_pids)" ]; }

# The running hack must be the installed program, started through a link in the hack directory
# or bin/, and must have found its painting beside its real file.
expect_installed_program() {
  local pid
  for pid in $(hack_pids); do
    [ "$(readlink "/proc/$pid/exe")" = /usr/libexec/gladewend/gladewend ] ||
      fail "the daemon runs $(readlink "/proc/$pid/exe"), not the installed program"
    [ "$(stat -c %U "/proc/$pid")" = nobody ] || fail "the hack does not run as nobody"
    echo "the daemon runs: $(tr '\0' ' ' <"/proc/$pid/cmdline")"
  done
}

# Lines of the daemon's log that Gladewend wrote, or that report it ending badly; `own` matches
# the daemon's own lines.
gladewend_lines() {
  local log=$1 own=$2
  grep -avE "$own" "$log"
  grep -aiE 'gladewend.*(abnormal|signal|status [1-9]|code [1-9]|killed|crash)' "$log"
}

expect_clean_log() {
  local foreign
  foreign=$(gladewend_lines "$@")
  [ -z "$foreign" ] || fail "the daemon's log holds lines from Gladewend:
$foreign"
}

# The user's XScreenSaver settings: Gladewend alone, the entry naming itself, no locking.
write_xscreensaver_settings() {
  cat >"$USER_HOME/.xscreensaver" <<'CONF'
timeout:	1:00:00
cycle:		0
lock:		False
fade:		False
unfade:		False
splash:		False
dpmsEnabled:	False
grabDesktopImages:	False
mode:		one
selected:	0
programs:							      \
  "Gladewend"  gladewend -root					    \n\

CONF
  chown nobody:nogroup "$USER_HOME/.xscreensaver"
}

# Starts XScreenSaver as the user, logging to $1; true once it answers a command.
start_xscreensaver() {
  start_daemon "$WORK/xscreensaver.out" xscreensaver --no-splash --log "$1"
  poll 40 as_user xscreensaver-command -time >/dev/null 2>&1
}

case_xscreensaver() {
  install_package
  start_user_desktop
  write_xscreensaver_settings
  local log=$USER_HOME/xscreensaver.log
  # Once in a long loaded run the daemon never answered its first command (before any hack had
  # run); a second start of the daemon is then tried before the test gives up.
  start_xscreensaver "$log" || { end_session; start_xscreensaver "$log"; } ||
    fail "XScreenSaver did not start: $(cat "$WORK/xscreensaver.out"; tail -n 20 "$log" 2>/dev/null)"
  local round start gone_ms
  for round in 1 2 3 4 5; do
    as_user xscreensaver-command -activate >/dev/null 2>&1 || fail "round $round: -activate"
    poll 30 hack_running || fail "round $round: Gladewend did not start"
    expect_installed_program
    poll 30 shows_picture "$WORK/xscreensaver-$round.png" || fail "round $round: no picture on screen"
    keep_shot "$WORK/xscreensaver-$round.png" "daemon_xscreensaver_$round.png"
    as_user xscreensaver-command -deactivate >/dev/null 2>&1 || fail "round $round: -deactivate"
    start=$(date +%s%N)
    poll 10 hack_gone || fail "round $round: Gladewend still runs 10 s after deactivation"
    gone_ms=$((($(date +%s%N) - start) / 1000000))
    [ "$gone_ms" -le 1000 ] || fail "round $round: Gladewend took $gone_ms ms to go after deactivation"
    echo "round $round: gone $gone_ms ms after deactivation"
  done
  as_user xscreensaver-command -exit >/dev/null 2>&1
  poll 30 leader_gone
  keep_shot "$log" daemon_xscreensaver.log
  # Every line XScreenSaver writes is prefixed with the name of one of its programs, but for
  # its banner (rules of '#', lines indented by a tab). A hack's standard error goes here too.
  expect_clean_log "$log" $'^(xscreensaver[-a-z]*: |#+$|\t|\s*$)'
}

# The settings tool previews the selected saver in a window of its own and, when it is closed,
# ends the preview: the hack leaves, silently, with the window.
case_xscreensaver_settings() {
  install_package
  start_user_desktop
  write_xscreensaver_settings
  local log=$WORK/xscreensaver-settings.log
  start_daemon "$log" env NO_AT_BRIDGE=1 xscreensaver-settings
  poll 60 hack_running || fail "no preview started: $(cat "$log")"
  expect_installed_program
  local preview
  preview=$(tr '\0' '\n' <"/proc/$(hack_pids | head -n1)/cmdline" | grep -A1 -x -- --window-id | tail -n1)
  [ -n "$preview" ] || fail "the preview does not run in a window of its own"
  poll 30 shows_picture "$WORK/preview.png" "$preview" || fail "no picture in the preview"
  keep_shot "$WORK/preview.png" daemon_xscreensaver_preview.png
  "$XPROBE" shot "$WORK/settings.png" && keep_shot "$WORK/settings.png" daemon_xscreensaver_settings.png
  # Closed as a window manager closes it; the tool titles its main window after the saver.
  local window
  window=$(xdotool search --onlyvisible --name '^XScreenSaver: Gladewend Settings$' 2>/dev/null | head -n1)
  [ -n "$window" ] || fail "no settings window for Gladewend"
  "$XPROBE" close "$window" || fail "cannot close the settings tool"
  poll 10 hack_gone || fail "the preview still runs 10 s after the settings tool closed"
  keep_shot "$log" daemon_xscreensaver_settings.log
  expect_clean_log "$log" '^(xscreensaver-settings: |\s*$)'
}

case_mate_screensaver() {
  install_package
  start_user_desktop
  local log=$WORK/mate-screensaver.log
  # The session bus lives as long as the daemon; its address is left for the commands below.
  # NO_AT_BRIDGE: no accessibility bus, which only adds its own processes and lines.
  start_daemon "$log" env NO_AT_BRIDGE=1 dbus-run-session -- sh -c '
    echo "$DBUS_SESSION_BUS_ADDRESS" >"$HOME/bus"
    gsettings set org.mate.screensaver themes "['"'"'screensavers-gladewend'"'"']" &&
    gsettings set org.mate.screensaver mode "'"'"'single'"'"'" &&
    gsettings set org.mate.screensaver lock-enabled false &&
    exec mate-screensaver --no-daemon --debug'
  poll 60 test -s "$USER_HOME/bus" || fail "no session bus: $(cat "$log")"
  BUS=$(cat "$USER_HOME/bus")
  poll 60 eval 'as_user mate-screensaver-command --query >/dev/null 2>&1' ||
    fail "mate-screensaver did not start: $(tail -n 20 "$log")"
  [ "$(as_user gsettings get org.mate.screensaver themes)" = "['screensavers-gladewend']" ] ||
    fail "the theme is $(as_user gsettings get org.mate.screensaver themes)"
  as_user mate-screensaver-command --activate >/dev/null 2>&1 || fail "--activate"
  poll 30 hack_running || fail "Gladewend did not start: $(grep -a -i -m5 'command\|job' "$log")"
  expect_installed_program
  poll 30 shows_picture "$WORK/mate-screensaver.png" || fail "no picture on screen"
  keep_shot "$WORK/mate-screensaver.png" daemon_mate_screensaver.png
  as_user mate-screensaver-command --deactivate >/dev/null 2>&1 || fail "--deactivate"
  poll 10 hack_gone || fail "Gladewend still runs 10 s after deactivation"
  keep_shot "$log" daemon_mate_screensaver.log
  # mate-screensaver's own debug lines begin with [function] or name GLib's domains; the bus
  # names itself. A hack's standard error goes to the daemon's.
  expect_clean_log "$log" '^(\[[a-z_]+\] |\(mate-screensaver|mate-screensaver|\*\* |dbus-daemon\[[0-9]+\]: |\s*$)'
}

"case_$1"
echo "PASS: $1"
