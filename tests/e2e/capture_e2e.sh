#!/usr/bin/env bash
# End-to-end checks of capture mode: no display needed, files and lines checked.
# Usage: capture_e2e.sh CASE
source "$(dirname "$0")/lib.sh"
unset DISPLAY

shots_in_order=(frame_2.5s.png frame_5.0s.png frame_5.5s.png frame_9.5s.png frame_end.png)

case_default_run() {
  cd "$WORK"
  "$GLADEWEND" --capture >"$WORK/stdout" 2>"$WORK/stderr" || fail "status $?"
  local want
  want=$(printf 'saved %s\n' "${shots_in_order[@]}")
  [ "$(cat "$WORK/stdout")" = "$want" ] || fail "lines: $(cat "$WORK/stdout")"
  [ -s "$WORK/stderr" ] && fail "stderr not empty"
  for f in "${shots_in_order[@]}"; do
    read -r w h _ _ _ sd < <("$PNGSTAT" "capture/$f") || fail "cannot read $f"
    [ "$w $h" = "1280 720" ] || fail "$f is ${w}x$h"
    awk -v sd="$sd" 'BEGIN { exit !(sd > 5) }' || fail "$f shows no picture"
  done
  # Written in frame order: each file no newer than the next.
  for i in 0 1 2 3; do
    [ "capture/${shots_in_order[$i]}" -nt "capture/${shots_in_order[$((i + 1))]}" ] && fail "order of ${shots_in_order[$i]}"
  done
  [ -n "${SHOTS_DIR:-}" ] && mkdir -p "$SHOTS_DIR" && cp capture/*.png "$SHOTS_DIR/"
  return 0
}

case_rerun_replaces() {
  local dir="$WORK/Shots"
  "$GLADEWEND" --CAPTURE "$dir" 320x180 3 >"$WORK/stdout" 2>"$WORK/stderr" || fail "first run"
  echo keep >"$dir/notes.txt"
  printf 'old' >"$dir/frame_2.5s.png"
  "$GLADEWEND" --capture "$dir" 320x180 3 >"$WORK/stdout" 2>"$WORK/stderr" || fail "second run"
  [ "$(cat "$WORK/stdout")" = "$(printf 'saved frame_2.5s.png\nsaved frame_end.png')" ] || fail "lines: $(cat "$WORK/stdout")"
  [ "$(cat "$dir/notes.txt")" = keep ] || fail "another file was touched"
  "$PNGSTAT" "$dir/frame_2.5s.png" >/dev/null || fail "frame_2.5s.png was not replaced"
  [ "$(ls "$dir" | sort | tr '\n' ' ')" = "frame_2.5s.png frame_end.png notes.txt " ] || fail "files: $(ls "$dir")"
}

case_directory_cannot_be_created() {
  "$GLADEWEND" --capture /proc/gladewend-no-such/shots 64x36 1 >"$WORK/stdout" 2>"$WORK/stderr" && fail "succeeded"
  [ "$(wc -l <"$WORK/stderr")" -eq 1 ] || fail "expected one line on stderr"
  grep -q "cannot create capture directory '/proc/gladewend-no-such/shots'" "$WORK/stderr" || fail "message"
  [ -s "$WORK/stdout" ] && fail "stdout not empty"
  return 0
}

case_file_in_the_way() {
  echo x >"$WORK/taken"
  "$GLADEWEND" --capture "$WORK/taken" 64x36 1 >"$WORK/stdout" 2>"$WORK/stderr" && fail "succeeded"
  [ "$(wc -l <"$WORK/stderr")" -eq 1 ] || fail "expected one line on stderr"
  grep -q "cannot create capture directory '$WORK/taken'" "$WORK/stderr" || fail "message"
  [ "$(cat "$WORK/taken")" = x ] || fail "the file was changed"
}

case_frame_cannot_be_written() {
  local dir="$WORK/out"
  mkdir -p "$dir/frame_5.0s.png"   # a directory where the second check frame goes
  "$GLADEWEND" --capture "$dir" 64x36 6 >"$WORK/stdout" 2>"$WORK/stderr" && fail "succeeded"
  [ "$(cat "$WORK/stdout")" = "saved frame_2.5s.png" ] || fail "lines: $(cat "$WORK/stdout")"
  [ "$(wc -l <"$WORK/stderr")" -eq 1 ] || fail "expected one line on stderr"
  grep -q "cannot write check frame $dir/frame_5.0s.png" "$WORK/stderr" || fail "message"
  "$PNGSTAT" "$dir/frame_2.5s.png" >/dev/null || fail "the earlier frame is gone"
}

case_nothing_to_render() {
  for seconds in 0 -3 0.01; do
    "$GLADEWEND" --capture "$WORK/none$seconds" "$seconds" >"$WORK/stdout" 2>"$WORK/stderr" || fail "status for $seconds"
    [ -s "$WORK/stdout" ] && fail "lines for $seconds"
    [ -d "$WORK/none$seconds" ] || fail "directory not created for $seconds"
    [ -z "$(ls "$WORK/none$seconds")" ] || fail "files written for $seconds"
  done
  return 0
}

case_size_too_large() {
  "$GLADEWEND" --capture "$WORK/huge" 200000x200000 1 >"$WORK/stdout" 2>"$WORK/stderr" && fail "succeeded"
  [ "$(wc -l <"$WORK/stderr")" -eq 1 ] || fail "expected one line on stderr: $(cat "$WORK/stderr")"
  grep -q "200000x200000" "$WORK/stderr" || fail "message does not name the size"
}

case_frames_range() {
  local dir="$WORK/range"
  "$GLADEWEND" --capture "$dir" 160x90 3 --frames 148-151 >"$WORK/stdout" 2>"$WORK/stderr" || fail "status $?"
  local want
  want=$(printf 'saved frame_%06d.png\n' 148 149 150 151)
  [ "$(cat "$WORK/stdout")" = "$want" ] || fail "lines: $(cat "$WORK/stdout")"
  [ -s "$WORK/stderr" ] && fail "stderr not empty"
  [ "$(ls -A "$dir" | tr '\n' ' ')" = "frame_000148.png frame_000149.png frame_000150.png frame_000151.png " ] ||
    fail "files: $(ls -A "$dir")"
  read -r w h _ _ _ sd < <("$PNGSTAT" "$dir/frame_000150.png") || fail "cannot read frame_000150.png"
  [ "$w $h" = "160 90" ] || fail "frame is ${w}x$h"
  awk -v sd="$sd" 'BEGIN { exit !(sd > 5) }' || fail "the frame shows no picture"
}

case_frames_bad_range() {
  local value
  for value in 20-10 2280 x-1 ""; do
    "$GLADEWEND" --capture "$WORK/bad" 64x36 1 --frames "$value" >"$WORK/stdout" 2>"$WORK/stderr" && fail "'$value' succeeded"
    [ "$(wc -l <"$WORK/stderr")" -eq 1 ] || fail "expected one line on stderr for '$value'"
    grep -qF "bad frame range '$value' for --frames" "$WORK/stderr" || fail "message for '$value'"
    [ -e "$WORK/bad" ] && fail "'$value' created the directory"
  done
  "$GLADEWEND" --capture "$WORK/bad" 64x36 1 --frames >"$WORK/stdout" 2>"$WORK/stderr"
  [ $? -eq 2 ] || fail "status without a value"
  grep -q "^--frames needs a frame range" "$WORK/stderr" || fail "message without a value"
  return 0
}

case_frames_cannot_be_written() {
  local dir="$WORK/out"
  mkdir -p "$dir/frame_000011.png"   # a directory where the second frame goes
  "$GLADEWEND" --capture "$dir" 64x36 1 --frames 10-12 >"$WORK/stdout" 2>"$WORK/stderr" && fail "succeeded"
  [ "$(cat "$WORK/stdout")" = "saved frame_000010.png" ] || fail "lines: $(cat "$WORK/stdout")"
  [ "$(wc -l <"$WORK/stderr")" -eq 1 ] || fail "expected one line on stderr"
  grep -q "cannot write frame $dir/frame_000011.png" "$WORK/stderr" || fail "message"
  "$PNGSTAT" "$dir/frame_000010.png" >/dev/null || fail "the earlier frame is gone"
  [ -z "$(ls -A "$dir" | grep -v '^frame_0000')" ] || fail "left behind: $(ls -A "$dir")"
}

# The veil over a flat plate of (40, 90, 30): a/255 of (255, 241, 205) plus the rest of the plate.
veil_frame() {
  local seconds=$1 opacity=$2 prog
  prog=$(copy_program "$WORK/flat" "$FLAT_PLATE")
  "$prog" --capture "$WORK/veil" 320x180 "$seconds" >"$WORK/stdout" 2>"$WORK/stderr" || fail "status $?"
  local r g b
  r=$(( (opacity * 255 + (255 - opacity) * 40) / 255 ))
  g=$(( (opacity * 241 + (255 - opacity) * 90) / 255 ))
  b=$(( (opacity * 205 + (255 - opacity) * 30) / 255 ))
  read -r near below total < <("$PNGSTAT" "$WORK/veil/frame_end.png" near $r $g $b 2)
  # Motes may brighten a few pixels; nothing may fall below the blend.
  [ "$below" -eq 0 ] || fail "$below pixels darker than the veil at $opacity"
  [ $((near * 100)) -ge $((total * 97)) ] || fail "only $near of $total pixels are the veil at $opacity"
}

case_veil_at_40s() { veil_frame 40.04 106; }   # end frame 2400 = 40 s
case_swap_at_42s() { veil_frame 42.04 150; }   # end frame 2520 = 42 s

"case_$1"
echo "PASS: $1"
