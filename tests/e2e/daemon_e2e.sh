#!/usr/bin/env bash
# End-to-end runs under the real screen-saver daemons from Debian's packages, XScreenSaver and
# mate-screensaver, against the files of the Debian package made by script/package. The package is
# unpacked into the test's folder and laid over /usr in a mount namespace of this test alone, so
# each daemon finds the program where a user's would, while the system, and a Gladewend package
# a user may have installed, stay as they are. The daemons run as an ordinary user (nobody, with a
# scratch home of its own; XScreenSaver starts no hack as root) under Xvfb, their output through
# log_tap, which names the process that wrote each line.
# Runs as root (the mounts, the other user); skipped otherwise. Ends every process it started.
# Usage: daemon_e2e.sh CASE      (DEB_DIR holds the package made by script/package)
SKIP=77  # ctest's SKIP_RETURN_CODE for these tests
[ "$(id -u)" -eq 0 ] || { echo "SKIP: the package's files are laid over /usr in private mounts, which needs root"; exit $SKIP; }
if [ -z "${GLADEWEND_PRIVATE_MOUNTS:-}" ]; then
  # In a chroot whose / is no mount point, the mounts could not be kept from the system's.
  why=$(unshare --mount --propagation private true 2>&1) ||
    { echo "SKIP: no private mount namespace here: $why"; exit $SKIP; }
  GLADEWEND_PRIVATE_MOUNTS=yes exec unshare --mount --propagation private "$0" "$@"
fi

source "$(dirname "$0")/lib.sh"

USER_HOME=""
SESSION=""  # session id of the daemon and everything it started

DEB=$(ls "$DEB_DIR"/gladewend_*.deb 2>/dev/null | head -n1)
[ -n "$DEB" ] || fail "no package in $DEB_DIR (made by the package test)"
PACKAGE=$WORK/package  # the package's files, unpacked
PROGRAM=$PACKAGE/usr/libexec/gladewend/gladewend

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

daemon_cleanup() {
  end_session
  [ -n "$USER_HOME" ] && rm -rf "$USER_HOME"
  # The namespace's mounts end with it; the package's files are let go before they are removed.
  umount /usr 2>/dev/null
  cleanup
}
trap daemon_cleanup EXIT

# The package's files over /usr, above what the system has there (a Gladewend package included):
# the hack's link in /usr/libexec/xscreensaver, the program it points to, the descriptions the
# daemons and the settings tool read.
use_package() {
  dpkg-deb -x "$DEB" "$PACKAGE" || fail "cannot unpack $DEB"
  mount -t overlay gladewend-package -o "lowerdir=$PACKAGE/usr:/usr" /usr 2>"$WORK/mount.err" ||
    fail "cannot lay the package's files over /usr: $(cat "$WORK/mount.err")"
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
  # Not a process-group leader, so setsid makes this very process (log_tap) the session's leader.
  (exec setsid "$LOG_TAP" "$log" "${USER_CMD[@]}" "$@") >"$WORK/log_tap.err" 2>&1 </dev/null &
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

# The running hack must be the package's program, where the package puts it, started through a
# link in the hack directory or bin/.
expect_installed_program() {
  local pid
  for pid in $(hack_pids); do
    [ "$(readlink "/proc/$pid/exe")" = /usr/libexec/gladewend/gladewend ] ||
      fail "the daemon runs $(readlink "/proc/$pid/exe"), not the installed program"
    cmp -s "/proc/$pid/exe" "$PROGRAM" || fail "the daemon runs another program than the package's"
    [ "$(stat -c %U "/proc/$pid")" = nobody ] || fail "the hack does not run as nobody"
    echo "the daemon runs: $(tr '\0' ' ' <"/proc/$pid/cmdline")"
  done
}

# Lines of the daemon's log (from log_tap: name, process id, line) that Gladewend wrote, or that a
# writer which ended before it could be named wrote (unless the line names a daemon's own helper
# as its writer: xscreensaver-auth often exits before it is named), or in which another process
# reports Gladewend ending badly.
gladewend_lines() {
  awk -F '\t' '$1 == "gladewend" ||
                ($1 == "?" && $3 !~ /^(xscreensaver|mate-screensaver)[-a-z]*(\[[0-9]+\])?: /)' "$1"
  # XScreenSaver's verbose log calls a hack that it has just killed "exited abnormally with
  # status 0" when it reaps it before its own exit: Gladewend ending as asked, not badly.
  awk -F '\t' '$1 != "gladewend" {
      if (match($3, /killing pid [0-9]+ \(gladewend\)/)) { split(substr($3, RSTART), w, " "); killed[w[3]] = 1 }
      if (match($3, /child pid [0-9]+ \(gladewend\) exited abnormally with status 0$/)) {
        split(substr($3, RSTART), w, " ")
        if (w[3] in killed) next
      }
      print }' "$1" | grep -aiE 'gladewend.*(abnormal|signal|status [1-9]|code [1-9]|killed|crash)'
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
  start_daemon "$1" xscreensaver --no-splash --verbose
  poll 40 as_user xscreensaver-command -time >/dev/null 2>&1
}

case_xscreensaver() {
  use_package
  start_user_desktop
  write_xscreensaver_settings
  local log=$WORK/xscreensaver.log
  # Once in a long loaded run the daemon never answered its first command (before any hack had
  # run); a second start of the daemon is then tried before the test gives up.
  start_xscreensaver "$log" || { end_session; start_xscreensaver "$log"; } ||
    fail "XScreenSaver did not start: $(tail -n 20 "$log" 2>/dev/null)"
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
  expect_clean_log "$log"
}

# gladewend-add-to-xscreensaver, from the package, on settings files that XScreenSaver's settings
# tool wrote (tests/e2e/xscreensaver/: its defaults in random mode; one saver chosen) and where
# there is none yet: Gladewend comes last in the list, nothing else of the file changes (so the
# chosen saver stays chosen), the file as it was is kept, a second run adds nothing, and the real
# daemon, running all along, rereads the file and runs Gladewend as that entry of its list.
case_xscreensaver_add_entry() {
  use_package
  start_user_desktop
  local helper=/usr/bin/gladewend-add-to-xscreensaver settings=$USER_HOME/.xscreensaver
  [ -x "$helper" ] || fail "the package has no $helper"
  local setup fixture entries last n
  for setup in random one missing; do
    rm -f "$settings" "$settings.before-gladewend"
    fixture=$(dirname "$0")/xscreensaver/$setup.xscreensaver
    [ "$setup" = missing ] || install -o nobody -g nogroup -m 644 "$fixture" "$settings"
    # The daemon runs already, as it would in the user's session, and has read the file as it was.
    local log=$WORK/xscreensaver-$setup.log
    start_xscreensaver "$log" || fail "$setup: XScreenSaver did not start: $(tail -n 20 "$log")"
    sleep 1.1  # it notices a change by the file's time, in whole seconds
    as_user "$helper" >"$WORK/add.out" 2>&1 || fail "$setup: status $?: $(cat "$WORK/add.out")"
    echo "$setup: $(head -n1 "$WORK/add.out")"
    programs_entries "$settings" >"$WORK/entries"
    n=$(wc -l <"$WORK/entries")
    last=$(tail -n1 "$WORK/entries")
    [[ $last =~ ^[[:space:]]*\"Gladewend\"[[:space:]]+gladewend\ -root[[:space:]]*$ ]] ||
      fail "$setup: the list does not end with Gladewend but with '$last'"
    if [ "$setup" = missing ]; then
      [ "$(stat -c %U "$settings")" = nobody ] || fail "missing: the new file is not the user's"
      # The daemon's own defaults, all of them, before it.
      [ "$((n - 1))" -eq "$(programs_entries /etc/X11/app-defaults/XScreenSaver | wc -l)" ] ||
        fail "missing: $((n - 1)) entries before Gladewend, not the defaults' list"
    else
      cmp -s "$fixture" "$settings.before-gladewend" || fail "$setup: the copy kept is not the file as it was"
      # One line more, right after the list's last entry, and nothing else changed.
      diff "$fixture" "$settings" >"$WORK/diff"
      local at
      at=$(grep -n '\\n\\$' "$fixture" | tail -n1 | cut -d: -f1)
      [ "$(head -n1 "$WORK/diff")" = "${at}a$((at + 1))" ] && [ "$(wc -l <"$WORK/diff")" -eq 2 ] ||
        fail "$setup: the file changed otherwise than by one line after line $at: $(cat "$WORK/diff")"
    fi
    cp "$settings" "$WORK/added"
    as_user "$helper" >"$WORK/add.out" 2>&1 || fail "$setup, again: status $?: $(cat "$WORK/add.out")"
    grep -q 'already' "$WORK/add.out" || fail "$setup, again: $(cat "$WORK/add.out")"
    cmp -s "$WORK/added" "$settings" || fail "$setup, again: the file changed"

    # The running daemon takes the list as the helper left it: its last entry is Gladewend.
    as_user xscreensaver-command -select "$n" >/dev/null 2>&1 || fail "$setup: -select $n"
    poll 30 hack_running || fail "$setup: entry $n of the list did not start Gladewend: $(tail -n 20 "$log")"
    expect_installed_program
    as_user xscreensaver-command -exit >/dev/null 2>&1
    poll 30 leader_gone
    end_session
  done
}

# The settings tool previews the selected saver in a window of its own and, when it is closed,
# ends the preview: the hack leaves, silently, with the window.
case_xscreensaver_settings() {
  use_package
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
  expect_clean_log "$log"
}

case_mate_screensaver() {
  use_package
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
  expect_clean_log "$log"
}

# A user's own Gladewend package, installed system-wide, stays installed and untouched through a
# daemon test, and the daemon runs the package under test, not that one. The user's system here is
# a private copy: /usr, /var and /etc are overlays whose changes go to the test's folder; the
# user's package is this one with its program changed by a byte at the end, so that it differs.
case_alongside_installed_package() {
  local dir
  for dir in /usr /var /etc; do
    mkdir -p "$WORK/system$dir/changes" "$WORK/system$dir/work"
    mount -t overlay users-system -o "lowerdir=$dir,upperdir=$WORK/system$dir/changes,workdir=$WORK/system$dir/work" \
      "$dir" 2>"$WORK/mount.err" || fail "cannot make a private copy of $dir: $(cat "$WORK/mount.err")"
  done
  local users=$WORK/users
  dpkg-deb -R "$DEB" "$users" || fail "cannot unpack $DEB"
  printf '\n' >>"$users/usr/libexec/gladewend/gladewend"
  (cd "$users" && find usr -type f -exec md5sum {} + >DEBIAN/md5sums)
  dpkg-deb -b --root-owner-group "$users" "$WORK/users.deb" >"$WORK/dpkg.log" 2>&1 ||
    fail "cannot pack the user's package: $(tail -n3 "$WORK/dpkg.log")"
  dpkg -i "$WORK/users.deb" >>"$WORK/dpkg.log" 2>&1 || fail "dpkg -i: $(tail -n5 "$WORK/dpkg.log")"
  local before
  before=$(dpkg-query -W -f='${Status} ${Version}' gladewend)
  [ "$before" = "install ok installed 1.0" ] || fail "the user's package is not installed: $before"
  cp /usr/libexec/gladewend/gladewend "$WORK/users-program"

  GLADEWEND_PRIVATE_MOUNTS="" "$0" xscreensaver || fail "the XScreenSaver test failed beside the user's package"

  [ "$(dpkg-query -W -f='${Status} ${Version}' gladewend)" = "$before" ] ||
    fail "the user's package is now: $(dpkg-query -W -f='${Status} ${Version}' gladewend 2>&1)"
  local changed
  changed=$(dpkg --verify gladewend 2>&1) || fail "dpkg --verify gladewend: $changed"
  [ -z "$changed" ] || fail "the user's package's files changed: $changed"
  cmp -s /usr/libexec/gladewend/gladewend "$WORK/users-program" || fail "the user's program changed"
}

"case_$1"
echo "PASS: $1"
