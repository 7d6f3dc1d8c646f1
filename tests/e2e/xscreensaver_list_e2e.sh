#!/usr/bin/env bash
# gladewend-add-to-xscreensaver (from the source tree) on the settings files a user may have
# beyond the ones XScreenSaver's settings tool writes, which daemon_e2e.sh runs it on under the
# real daemon: a Gladewend entry already there in another form, a list whose last entry ends the
# value, a file with no list, a link into a dotfiles folder; and its command line.
# Usage: xscreensaver_list_e2e.sh CASE      (ADD_TO_XSCREENSAVER is the script under test)
source "$(dirname "$0")/lib.sh"
DEFAULTS=/etc/X11/app-defaults/XScreenSaver

# A settings file with the given programs: block (lines between "programs:" and the blank line).
settings_with() {
  printf 'timeout:\t0:10:00\nmode:\t\tone\nselected:\t1\n\nprograms:\t\t\\\n'
  printf '%s\n' "$@"
  printf '\nlock:\t\tFalse\n'
}

# Runs the helper with HOME=$WORK/home; its output in $WORK/out, its status in STATUS.
add() {
  STATUS=0
  env HOME="$WORK/home" "$ADD_TO_XSCREENSAVER" "$@" >"$WORK/out" 2>&1 || STATUS=$?
}

# Each file, "NAME|ENTRIES AFTERWARDS (the original ones, then 'added' or nothing)".
case_settings_files() {
  [ -r "$DEFAULTS" ] || fail "XScreenSaver's defaults are missing ($DEFAULTS): the xscreensaver package"
  local name want before
  for row in "switched_off|same" "by_path|same" "named_lower|same" "last_ends_value|added" "no_list|defaults" "link|added"; do
    name=${row%%|*} want=${row#*|}
    rm -rf "$WORK/home" && mkdir -p "$WORK/home"
    local file=$WORK/home/.xscreensaver
    case $name in
      switched_off) settings_with $'\t\t\t\tmaze -root\t\t\t\\n\\' $'-\t\t\t\tgladewend -root\t\t\\n\\' >"$file" ;;
      by_path) settings_with $'  "Ride"  /usr/local/bin/gladewend -root -plate /tmp/x.jpg \\n\\' >"$file" ;;
      named_lower) settings_with $'  "gladewend"  gladewend -root  \\n\\' >"$file" ;;
      # As the defaults write it: the last entry carries no backslash, and ends the value.
      last_ends_value) settings_with $'\t\t\t\tmaze -root\t\t\t\\n\\' $'-\t\t\t\tqix -root\t\t\t\\n' >"$file" ;;
      no_list) printf 'timeout:\t0:10:00\nlock:\t\tFalse\n' >"$file" ;;
      link)
        mkdir -p "$WORK/home/dotfiles"
        settings_with $'\t\t\t\tmaze -root\t\t\t\\n\\' $'\t\t\t\tqix -root\t\t\t\\n\\' >"$WORK/home/dotfiles/xscreensaver"
        ln -s dotfiles/xscreensaver "$file"
        file=$WORK/home/dotfiles/xscreensaver ;;
    esac
    cp "$file" "$WORK/original"
    add
    [ "$STATUS" -eq 0 ] || fail "$name: status $STATUS: $(cat "$WORK/out")"
    echo "$name: $(head -n1 "$WORK/out")"
    case $want in
      same)
        grep -q 'already' "$WORK/out" || fail "$name: $(cat "$WORK/out")"
        [ "$name" = switched_off ] && { grep -q 'switched off' "$WORK/out" || fail "$name: not said to be switched off"; }
        cmp -s "$WORK/original" "$file" || fail "$name: the file changed"
        [ -e "$file.before-gladewend" ] && fail "$name: a copy was kept of a file left as it was"
        continue ;;
      defaults) programs_entries "$DEFAULTS" >"$WORK/want" ;;
      added) programs_entries "$WORK/original" >"$WORK/want" ;;
    esac
    echo '  "Gladewend"  gladewend -root' >>"$WORK/want"
    programs_entries "$file" | sed 's/[[:space:]]*$//' >"$WORK/entries"
    sed 's/[[:space:]]*$//' "$WORK/want" | diff - "$WORK/entries" >"$WORK/diff" ||
      fail "$name: the list is not the one before with Gladewend at its end: $(cat "$WORK/diff")"
    # Every other line stays as it was.
    grep -v '\\n' "$WORK/original" | grep -v '^programs:' | grep -v '^[[:space:]]*$' >"$WORK/rest"
    grep -vxF -f <(grep -v '\\n' "$file") "$WORK/rest" && fail "$name: lines of the file were lost"
    cmp -s "$WORK/original" "$file.before-gladewend" || fail "$name: the copy kept is not the file as it was"
    [ "$name" = link ] && { [ -L "$WORK/home/.xscreensaver" ] || fail "link: the link was replaced by a file"; }
  done
  return 0
}

# What it takes on its command line; and a home it cannot use.
case_command_line() {
  mkdir -p "$WORK/home"
  add --help
  [ "$STATUS" -eq 0 ] && grep -q '^Usage: gladewend-add-to-xscreensaver' "$WORK/out" || fail "--help: $STATUS $(cat "$WORK/out")"
  local args
  for args in "--force" "-x" "a b"; do
    # shellcheck disable=SC2086
    add $args
    [ "$STATUS" -eq 2 ] && [ "$(wc -l <"$WORK/out")" -eq 1 ] || fail "'$args': status $STATUS: $(cat "$WORK/out")"
  done
  [ -e "$WORK/home/.xscreensaver" ] && fail "a bad command line changed the settings"
  STATUS=0
  env -u HOME "$ADD_TO_XSCREENSAVER" >"$WORK/out" 2>&1 || STATUS=$?
  [ "$STATUS" -eq 1 ] && grep -q 'HOME is not set' "$WORK/out" || fail "no HOME: status $STATUS: $(cat "$WORK/out")"
  mkdir "$WORK/home/.xscreensaver"
  add
  [ "$STATUS" -eq 1 ] && [ "$(wc -l <"$WORK/out")" -eq 1 ] || fail "a folder for a file: status $STATUS: $(cat "$WORK/out")"
}

"case_$1"
echo "PASS: $1"
