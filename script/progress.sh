# Progress of the long steps (apt, the build) in a few lines, sourced by the scripts in script/.
# The tools' own output goes whole to a log; standard error shows one status line, redrawn in
# place on a terminal. Elsewhere (CI, a pipe) a new status is printed at most every 20 s, the same
# one again after a minute (a step that takes long), and the last at each stage's end.

PROGRESS_EVERY=20  # s between status lines when standard error is not a terminal
PROGRESS_ALIVE=60  # s after which an unchanged status is printed again

# Usage: progress_show TEXT [final]   (final: the stage is over; the line is kept)
progress_show() {
  if [ -t 2 ]; then
    printf '\r\033[K%s' "$1" >&2
    [ "${2:-}" = final ] && printf '\n' >&2
    return 0
  fi
  local since=$((SECONDS - ${PROGRESS_SHOWN:-0}))
  if [ "$1" != "${PROGRESS_LAST:-}" ] && { [ "${2:-}" = final ] || [ $since -ge $PROGRESS_EVERY ]; } ||
    [ $since -ge $PROGRESS_ALIVE ]; then
    echo "$1" >&2
    PROGRESS_SHOWN=$SECONDS
    PROGRESS_LAST=$1
  fi
  return 0
}

# Reads apt-get install's output on standard input into LOG and shows how many of TOTAL packages
# are downloaded, unpacked and set up. Usage: apt_progress TOTAL LOG
apt_progress() {
  local total=$1 log=$2 line pending="" got=0 unpacked=0 set_up=0 status
  PROGRESS_SHOWN=$SECONDS PROGRESS_LAST=""
  while :; do
    # A step that prints nothing for a while (a slow download, a trigger) still gets its line;
    # what a timed-out read got of a line is kept for the rest of it.
    if IFS= read -r -t 5 line; then
      line=$pending$line
      pending=""
      printf '%s\n' "$line" >>"$log"
      case $line in
        Get:*) got=$((got + 1)) ;;
        Unpacking\ *) unpacked=$((unpacked + 1)) ;;
        Setting\ up\ *) set_up=$((set_up + 1)) ;;
      esac
    elif [ $? -gt 128 ]; then
      pending+=$line
    else
      break
    fi
    if [ "$unpacked" -eq 0 ]; then status="downloaded $got"
    else status="unpacked $unpacked, set up $set_up"; fi
    progress_show "bootstrap: $status of $total packages"
  done
  progress_show "bootstrap: unpacked $unpacked, set up $set_up of $total packages" final
}

# Reads a CMake build's output on standard input into LOG; prints "building…" once a step really
# builds something (an up-to-date tree stays silent) and then the build's percentage.
# Usage: build_progress LOG
build_progress() {
  local log=$1 line percent="" started=""
  PROGRESS_SHOWN=$SECONDS PROGRESS_LAST=""
  while IFS= read -r line; do
    printf '%s\n' "$line" >>"$log"
    # make's step lines: "[ 42%] Building CXX object …"; "Built target" only reports a target done.
    [[ $line =~ ^\[\ *([0-9]+)%\]\ (.*)$ ]] || continue
    [[ ${BASH_REMATCH[2]} == Built\ target* ]] && continue
    percent=${BASH_REMATCH[1]}
    if [ -z "$started" ]; then
      started=yes
      [ -t 2 ] || echo "building…" >&2
    fi
    progress_show "building… $percent%"
  done
  [ -n "$started" ] && progress_show "building… done" final
  return 0
}

# Builds the preset's targets with its build preset, showing progress; on failure prints the end
# of the log and names it. Usage: build_preset PRESET LOG [extra cmake --build arguments]
build_preset() {
  local preset=$1 log=$2
  shift 2
  mkdir -p "$(dirname "$log")"
  : >"$log"
  if ! cmake --preset "$preset" >>"$log" 2>&1; then
    tail -n 30 "$log" >&2
    echo "$(basename "$0"): configuring the $preset build failed; the whole log is in $log" >&2
    return 1
  fi
  cmake --build --preset "$preset" -j "$(nproc)" "$@" 2>&1 | build_progress "$log"
  if [ "${PIPESTATUS[0]}" -ne 0 ]; then
    tail -n 30 "$log" >&2
    echo "$(basename "$0"): the $preset build failed; the whole log is in $log" >&2
    return 1
  fi
}
