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

case_short_loop() {
  # 1.5 s at 20 frames a second: 30 frames of 160x90.
  GLADEWEND="$GLADEWEND" "$PREVIEW" --size 160x90 --from 0.5 --seconds 1.5 --fps 20 -o "$WORK/docs/ride.webp" \
    >"$WORK/stdout" 2>"$WORK/stderr" || fail "status $?"
  [ "$(webp_shape "$WORK/docs/ride.webp" 50)" = "30 160 90" ] || fail "animation: $(webp_shape "$WORK/docs/ride.webp" 50)"
  webpinfo "$WORK/docs/ride.webp" | grep -q 'Loop count *: *0' || fail "does not loop"
  grep -q "^preview: wrote $WORK/docs/ride.webp (30 frames at 160x90, [0-9]* bytes)$" "$WORK/stdout" ||
    fail "line: $(cat "$WORK/stdout")"
  [ -z "$(ls -A "$WORK/docs" | grep -v '^ride.webp$')" ] || fail "left behind: $(ls -A "$WORK/docs")"
}

case_bad_options() {
  local args
  for args in "--fps 7" "--size 160" "--seconds -1" "--quality 101" "--from" "--colour red"; do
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
