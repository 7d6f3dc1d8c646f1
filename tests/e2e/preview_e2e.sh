#!/usr/bin/env bash
# End-to-end checks of script/preview: a short loop at a small size, counted and measured.
# Usage: preview_e2e.sh CASE
source "$(dirname "$0")/lib.sh"
unset DISPLAY
PREVIEW="$(dirname "$0")/../../script/preview"

# Prints "FRAMES W H" of an animated WebP with frames of MS milliseconds, as webpinfo reads it.
# The encoder stores a frame that does not differ from the one before as a longer showing of
# that one, so frames are counted by the time they cover.
webp_shape() {
  local file=$1 ms=$2 info
  info=$(webpinfo "$file") || return 1
  awk -v ms="$ms" '
    /Canvas size/ { w = $3; h = $5 }
    /Duration:/ { total += $2; if ($2 % ms) odd = 1 }
    END { if (odd) print "odd durations"; else print total / ms, w, h }' <<<"$info"
}

# Runs the preview with ARGS... into $WORK/docs/ride.webp and checks the animation has FRAMES
# frames of MS milliseconds at 160x90, loops, is reported in one line and leaves nothing else.
expect_loop() {
  local frames=$1 ms=$2
  shift 2
  GLADEWEND="$GLADEWEND" "$PREVIEW" --size 160x90 "$@" -o "$WORK/docs/ride.webp" \
    >"$WORK/stdout" 2>"$WORK/stderr" || fail "$*: status $?"
  [ "$(webp_shape "$WORK/docs/ride.webp" "$ms")" = "$frames 160 90" ] ||
    fail "$*: animation: $(webp_shape "$WORK/docs/ride.webp" "$ms")"
  webpinfo "$WORK/docs/ride.webp" | grep -q 'Loop count *: *0' || fail "$*: does not loop"
  grep -q "^preview: wrote $WORK/docs/ride.webp ($frames frames at 160x90, [0-9]* bytes)$" "$WORK/stdout" ||
    fail "$*: line: $(cat "$WORK/stdout")"
  [ -z "$(ls -A "$WORK/docs" | grep -v '^ride.webp$')" ] || fail "$*: left behind: $(ls -A "$WORK/docs")"
}

case_short_loop() {
  # 1.5 s of ride at its own speed, 20 frames a second: 30 frames.
  expect_loop 30 50 --from 0.5 --seconds 1.5 --fps 20 --speed 1
}

case_fast_loop_over_several_captures() {
  # 12 s of ride at four times its speed, 5 frames a second: 15 frames, one every 0.8 s of ride,
  # from more than one capture run (each keeps at most ten seconds).
  expect_loop 15 200 --from 0.5 --seconds 12 --fps 5 --speed 4
}

case_bad_options() {
  local args
  for args in "--fps 7" "--speed 5" "--size 160" "--seconds -1" "--quality 101" "--from" "--colour red"; do
    # shellcheck disable=SC2086
    GLADEWEND="$GLADEWEND" "$PREVIEW" $args -o "$WORK/out.webp" >"$WORK/stdout" 2>"$WORK/stderr" && fail "'$args' succeeded"
    [ "$(wc -l <"$WORK/stderr")" -eq 1 ] || fail "expected one line on stderr for '$args'"
    grep -q '^preview: ' "$WORK/stderr" || fail "message for '$args'"
    [ -e "$WORK/out.webp" ] && fail "'$args' wrote a file"
  done
  return 0
}

"case_$1"
echo "PASS: $1"
