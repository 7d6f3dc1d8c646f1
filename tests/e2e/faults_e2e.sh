#!/usr/bin/env bash
# End-to-end checks under hostile input and faults: plates that would take the machine down,
# a full disk, links where check frames go, stop signals and SIGKILL during capture, and the
# wall clock set back under the saver. Every failure must be one line and a non-zero status.
# Usage: faults_e2e.sh CASE. Exits 77 (skipped) when the case cannot be set up here.
source "$(dirname "$0")/lib.sh"

SKIP=77
MAX_KB=$((1024 * 1024))  # peak resident memory a refused plate may take
MAX_SECONDS=10           # and wall-clock time

# Exactly one line on stderr, containing $1.
expect_one_line() {
  [ "$(wc -l <"$WORK/stderr")" -eq 1 ] || fail "expected one line on stderr, got: $(cat "$WORK/stderr")"
  grep -qF -- "$1" "$WORK/stderr" || fail "stderr lacks '$1': $(cat "$WORK/stderr")"
}

# Every frame_*.png in directory $1 decodes to its end; no temporary file is left.
expect_complete_frames() {
  local f
  for f in "$1"/frame_*.png; do
    [ -e "$f" ] || continue
    "$PNGSTAT" "$f" >/dev/null 2>&1 || fail "$(basename "$f") is not a complete PNG ($(stat -c %s "$f") bytes)"
  done
}
expect_no_temporary_files() {
  local left
  left=$(find "$1" -name '.*.tmp')
  [ -z "$left" ] || fail "temporary files left: $left"
}

# --- plates -----------------------------------------------------------------------------------

# Each maker writes a hostile plate.png into the folder $1 (small on disk).
plate_png_24000_rgba() { "$MAKE_PNG" "$1/plate.png" 24000 24000 8 6 16; }
plate_png_65535_grey_1bit() { "$MAKE_PNG" "$1/plate.png" 65535 65535 1 0 16; }
plate_png_65535_rgb_no_data() { "$MAKE_PNG" "$1/plate.png" 65535 65535 8 2; }
plate_png_too_many_pixels() { "$MAKE_PNG" "$1/plate.png" 16384 16384 8 2; }
plate_svg_24000() {
  printf '<svg xmlns="http://www.w3.org/2000/svg" width="24000" height="24000"><rect width="9" height="9"/></svg>' \
    >"$1/plate.png"
}
plate_svg_many_paths() {
  { echo '<svg xmlns="http://www.w3.org/2000/svg" width="2000" height="2000">'
    seq 200000 | awk '{ printf "<path d=\"M%d 0L%d 2000Z\" stroke=\"red\"/>\n", $1 % 2000, ($1 * 7) % 2000 }'
    echo '</svg>'; } >"$1/plate.png"
}
plate_jpeg_65000() {
  # SOI, then a baseline frame header declaring 65000 x 65000, and nothing after it.
  printf '\xff\xd8\xff\xc0\x00\x11\x08\xfd\xe8\xfd\xe8\x03\x01\x11\x00\x02\x11\x01\x03\x11\x01\xff\xd9' >"$1/plate.png"
}
plate_gif_image_beyond_screen() {
  # A 2 x 2 logical screen whose first image declares 65535 x 65535.
  printf 'GIF89a\x02\x00\x02\x00\x80\x00\x00\x00\x00\x00\xff\xff\xff\x2c\x00\x00\x00\x00\xff\xff\xff\xff\x00\x02\x02\x44\x01\x00\x3b' \
    >"$1/plate.png"
}
# SVG text behind the first bytes of a small WebP or JPEG: only ever taken for that kind.
SVG_30000='<svg xmlns="http://www.w3.org/2000/svg" width="30000" height="30000"><rect width="9" height="9"/></svg>'
plate_svg_behind_webp() {
  { printf 'RIFF\x64\x00\x00\x00WEBPVP8 \x10\x00\x00\x00\x00\x00\x00\x9d\x01\x2a\x10\x00\x10\x00'
    echo "$SVG_30000"; } >"$1/plate.png"
}
plate_svg_behind_jpeg() {
  { printf '\xff\xd8\xff\xe0\x00\x10JFIF\x00\x01\x01\x00\x00\x01\x00\x01\x00\x00'
    echo "$SVG_30000"; } >"$1/plate.png"
}
plate_jpeg_size_behind_stuffed_bytes() {
  # After SOI a stuffed pair (FF 00): a reader that takes it for a segment jumps over the
  # 24000 x 24000 frame header that follows, into a comment holding a 16 x 16 one; libjpeg skips
  # the pair, reads the first and passes over the comment.
  local big='\xff\xc0\x00\x11\x08\x5d\xc0\x5d\xc0\x03\x01\x22\x00\x02\x11\x01\x03\x11\x01'
  local small='\xff\xc0\x00\x11\x08\x00\x10\x00\x10\x03\x01\x22\x00\x02\x11\x01\x03\x11\x01'
  # shellcheck disable=SC2059
  printf "\xff\xd8\xff\x00\x00\x19${big}\xff\xfe\x00\x15${small}\xff\xd9" >"$1/plate.png"
}
plate_gif_first_image_broken() {
  # A 16 x 16 screen whose first image has no data, then a 16384 x 16384 one.
  printf 'GIF89a\x10\x00\x10\x00\x80\x00\x00\x00\x00\x00\xff\xff\xff\x2c\x00\x00\x00\x00\x10\x00\x10\x00\x00\x02\x00\x2c\x00\x00\x00\x00\x00\x40\x00\x40\x00\x02\x02\x44\x01\x00\x3b' \
    >"$1/plate.png"
}
plate_bmp_rle() {
  # A 4096 x 4096 8-bit run-length BMP whose data is one long run of runs.
  { printf 'BM\x00\x00\x00\x00\x00\x00\x00\x00\x36\x04\x00\x00\x28\x00\x00\x00\x00\x10\x00\x00\x00\x10\x00\x00\x01\x00\x08\x00\x01\x00\x00\x00'
    head -c 1000 /dev/zero; } >"$1/plate.png"
}
plate_jpeg_thousands_of_scans() { "$MAKE_JPEG" "$1/plate.png" 2048 2048 3000; }
plate_jpeg_progressive_beyond_half_the_caps() { "$MAKE_JPEG" "$1/plate.png" 16384 4096 10; }
plate_fifo() { mkfifo "$1/plate.png"; }
plate_link_to_dev_zero() { ln -s /dev/zero "$1/plate.png"; }
plate_link_loop() { ln -s plate.png "$1/plate.png"; }
plate_sparse_huge_file() {
  # A real header at the start of a 200 MB file that takes no room on disk.
  "$MAKE_PNG" "$1/plate.png" 64 64 8 2 64
  truncate -s 200M "$1/plate.png"
}
plate_corrupt_data() {
  # A sound header and a damaged IDAT: its CRC no longer matches.
  "$MAKE_PNG" "$1/plate.png" 64 64 8 2 64
  printf '\x55\x55\x55\x55' | dd of="$1/plate.png" bs=1 seek=45 conv=notrunc status=none
}
plate_truncated() {
  cp "$FLAT_PLATE" "$1/plate.png"
  truncate -s 60 "$1/plate.png"
}

# name of the maker, then a part of the one line expected
hostile_table=(
  png_24000_rgba "at most 16384 pixels a side"
  png_65535_grey_1bit "at most 16384 pixels a side"
  png_65535_rgb_no_data "at most 16384 pixels a side"
  png_too_many_pixels "at most 64 megapixels"
  svg_24000 "not a PNG or JPEG image"
  svg_many_paths "not a PNG or JPEG image"
  svg_behind_webp "WebP images are not accepted as plates; convert it to PNG or JPEG"
  svg_behind_jpeg "cannot read plate"
  jpeg_65000 "at most 16384 pixels a side"
  jpeg_size_behind_stuffed_bytes "JPEG of 24000x24000 pixels; at most 16384 pixels a side"
  jpeg_thousands_of_scans "more than 80 scans in a progressive JPEG of 2048x2048 pixels"
  jpeg_progressive_beyond_half_the_caps "progressive JPEG of 16384x4096 pixels; at most 32 megapixels"
  gif_image_beyond_screen "GIF images are not accepted as plates"
  gif_first_image_broken "GIF images are not accepted as plates"
  bmp_rle "BMP images are not accepted as plates"
  fifo "it is a FIFO, not a regular file"
  link_to_dev_zero "it is a character device, not a regular file"
  link_loop "Too many levels of symbolic links"
  sparse_huge_file "at most 128 MiB are accepted"
  corrupt_data "IDAT: "
  truncated "cannot read plate"
)

# A run of its own for the plate that plate_$1 makes: sets the caller's dir (a folder of its own
# holding the plate) and prog (a copy of the program in it, which finds the plate beside it).
program_beside_plate() {
  dir="$WORK/$1"
  prog=$(copy_program "$dir")
  "plate_$1" "$dir" || fail "$1: could not make the plate"
}

case_hostile_plates() {
  local i name says dir prog status seconds kb
  for ((i = 0; i < ${#hostile_table[@]}; i += 2)); do
    name=${hostile_table[i]} says=${hostile_table[i + 1]}
    program_beside_plate "$name"
    status=0
    # In the saver, capture and hack modes alike the plate is loaded the same way; capture
    # needs no display.
    timeout -s KILL 60 /usr/bin/time -f '%e %M' -o "$WORK/time" "$prog" --capture "$dir/out" 64x36 1 \
      >"$WORK/stdout" 2>"$WORK/stderr" || status=$?
    [ "$status" -eq 1 ] || fail "$name: status $status"
    expect_one_line "$says"
    grep -qF "cannot read plate $dir/plate.png: " "$WORK/stderr" || fail "$name: message: $(cat "$WORK/stderr")"
    # The last line: time puts a note about the exit status before it.
    read -r seconds kb < <(tail -n1 "$WORK/time")
    awk -v s="$seconds" -v max="$MAX_SECONDS" 'BEGIN { exit !(s < max) }' || fail "$name: took $seconds s"
    [ "$kb" -lt "$MAX_KB" ] || fail "$name: peak memory $kb KB"
    [ -s "$WORK/stdout" ] && fail "$name: stdout not empty"
    echo "refused $name in $seconds s, peak $((kb / 1024)) MiB: $(cat "$WORK/stderr")"
  done
  return 0
}

# Lines that must name the right thing, exactly: a file cut inside its frame header (no size
# is declared; the bytes libjpeg makes up at the end must not pass for one), a baseline file
# whose components have too many scans, a link to nothing.
plate_jpeg_cut_in_frame_header() { printf '\xff\xd8\xff\xc0\x00\x11\x08\x00' >"$1/plate.png"; }
plate_jpeg_component_scans() { "$MAKE_JPEG" "$1/plate.png" 64 64 120 0 components; }
plate_dangling_link() { ln -s gone.png "$1/plate.png"; }

# name of the maker, then the whole line after "cannot read plate DIR/plate.png: " (@ stands for DIR)
plate_lines_table=(
  jpeg_cut_in_frame_header "truncated JPEG: the file ends before its header is complete"
  jpeg_component_scans "more than 100 scans in a baseline JPEG of 64x64 pixels"
  jpeg_thousands_of_scans "more than 80 scans in a progressive JPEG of 2048x2048 pixels"
  dangling_link "it is a link to @/gone.png: No such file or directory"
  truncated "cHRM: the file ends inside it"
)

case_plate_lines() {
  local i name says dir prog status
  for ((i = 0; i < ${#plate_lines_table[@]}; i += 2)); do
    name=${plate_lines_table[i]} says=${plate_lines_table[i + 1]}
    program_beside_plate "$name"
    status=0
    "$prog" --capture "$dir/out" 64x36 1 >"$WORK/stdout" 2>"$WORK/stderr" || status=$?
    [ "$status" -eq 1 ] || fail "$name: status $status"
    [ "$(cat "$WORK/stderr")" = "cannot read plate $dir/plate.png: ${says//@/$dir}" ] ||
      fail "$name: the line is: $(cat "$WORK/stderr")"
  done
  return 0
}

# Plates that are sound but costly where a decoder has no budget: each is decoded within the
# time and memory of a plain plate at the caps.
plate_png_hundreds_of_compressed_texts() { "$MAKE_PNG" "$1/plate.png" 64 64 8 2 64 500; }
plate_png_at_the_caps() { "$MAKE_PNG" "$1/plate.png" 16384 4096 8 2 4096; }
plate_jpeg_scans_within_budget() { "$MAKE_JPEG" "$1/plate.png" 4096 4096 20 60; }
plate_jpeg_progressive_at_its_cap() { "$MAKE_JPEG" "$1/plate.png" 8192 4096 10 60; }
budget_table=(png_hundreds_of_compressed_texts png_at_the_caps jpeg_scans_within_budget
  jpeg_progressive_at_its_cap)
BUDGET_KB=$((1024 * 1024))  # peak resident memory of a plate decoded at the caps, with room
# The time is printed, not held to a figure: the sanitizer build on a shared machine is no
# measure. bench/README.md has the release build's figures; the timeout catches the minutes.

case_plates_within_budget() {
  local name dir prog seconds kb
  for name in "${budget_table[@]}"; do
    program_beside_plate "$name"
    # Two frames: what is measured is the plate's decoding, not the drawing from a huge plate.
    timeout -s KILL 120 /usr/bin/time -f '%e %M' -o "$WORK/time" "$prog" --capture "$dir/out" 64x36 0.04 \
      >"$WORK/stdout" 2>"$WORK/stderr" || fail "$name: status $?: $(cat "$WORK/stderr")"
    [ -s "$WORK/stderr" ] && fail "$name: stderr not empty: $(cat "$WORK/stderr")"
    read -r seconds kb < <(tail -n1 "$WORK/time")
    [ "$kb" -lt "$BUDGET_KB" ] || fail "$name: peak memory $kb KB"
    echo "decoded $name in $seconds s, peak $((kb / 1024)) MiB"
  done
  return 0
}

case_corrupt_plate_one_line() {
  # The decoder's own words come inside ours, never beside them.
  local dir="$WORK/corrupt" prog
  prog=$(copy_program "$dir")
  plate_corrupt_data "$dir"
  "$prog" --capture "$dir/out" 64x36 1 >"$WORK/stdout" 2>"$WORK/stderr" && fail "succeeded"
  expect_one_line "cannot read plate $dir/plate.png: "
  grep -q "libpng" "$WORK/stderr" && fail "the decoder printed: $(cat "$WORK/stderr")"
  return 0
}

# The kinds of plates that load still load: every PNG color type and depth, interlaced, and
# JPEG, progressive and grey too.
case_plate_formats() {
  command -v convert >/dev/null || { echo "SKIP: ImageMagick's convert is missing"; exit $SKIP; }
  local kind prog
  for kind in "png:-depth 16" "png8:" "png:-colorspace Gray" "png:-interlace PNG" "jpg:" "jpg:-interlace JPEG" \
    "jpg:-colorspace Gray"; do
    local fmt=${kind%%:*} opts=${kind#*:} dir="$WORK/formats/${kind//[^a-z0-9]/_}"
    prog=$(copy_program "$dir")
    # shellcheck disable=SC2086
    convert -size 96x64 gradient:black-white $opts "$fmt:$dir/plate.png" || fail "convert $kind"
    "$prog" --capture "$dir/out" 64x36 1 >"$WORK/stdout" 2>"$WORK/stderr" || fail "$kind: status $?"
    [ -s "$WORK/stderr" ] && fail "$kind: stderr not empty"
    read -r w h r g b sd < <("$PNGSTAT" "$dir/out/frame_end.png") || fail "$kind: no frame"
    [ "$w $h" = "64 36" ] || fail "$kind: frame is ${w}x$h"
    # The gradient runs from black at the top to white at the bottom.
    awk -v r="$r" -v sd="$sd" 'BEGIN { exit !(r > 60 && r < 200 && sd > 30) }' ||
      fail "$kind: frame shows no gradient ($r $g $b, $sd)"
  done
  return 0
}

# --- stops while the plate decodes -------------------------------------------------------------

# A plate that takes seconds to decode (within its budget) in this build.
plate_slow() { "$MAKE_JPEG" "$1/plate.png" 8192 4096 10 60; }

# True while nothing but black shows on the screen: the first frame is not drawn yet.
screen_still_black() {
  local sd
  "$XPROBE" shot "$WORK/shot.png" || fail "screenshot"
  read -r _ _ _ _ _ sd < <("$PNGSTAT" "$WORK/shot.png")
  awk -v sd="$sd" 'BEGIN { exit !(sd < 1) }'
}

# Waits until the program has its own handler for signal $1 in place (read from /proc), so that
# the signal meets the program and not the default action.
wait_catching() {
  local bit mask
  bit=$(($(kill -l "$1") - 1))
  for _ in $(seq 1200); do
    mask=$(awk '/^SigCgt:/ { print $2 }' "/proc/$APP_PID/status" 2>/dev/null)
    [ -n "$mask" ] && (((16#$mask >> bit) & 1)) && return 0
    kill -0 "$APP_PID" 2>/dev/null || fail "ended before catching SIG$1: $(cat "$WORK/stderr")"
    sleep 0.05
  done
  fail "SIG$1 never caught"
}

# Runs "$@" and notes the moment; after it, `elapsed` prints the seconds since.
mark() { MARK=$(date +%s.%N); "$@"; }
elapsed() { awk -v a="$MARK" -v b="$(date +%s.%N)" 'BEGIN { printf "%.2f", b - a }'; }

case_key_while_decoding() {
  local dir="$WORK/slow" prog id
  prog=$(copy_program "$dir")
  plate_slow "$dir"
  start_x -br
  start_app "$prog" --windowed
  id=$(wait_window)
  screen_still_black || { echo "SKIP: the plate was decoded before the key could come"; exit $SKIP; }
  mark xdotool key --window "$id" a
  expect_exit 0 60
  echo "a key ended the saver $(elapsed) s after it, while the plate was decoding"
}

case_stop_while_decoding() {
  local dir="$WORK/slow" prog signal
  prog=$(copy_program "$dir")
  plate_slow "$dir"
  # Capture makes its folder only once the plate is in; before that it is decoding.
  for signal in TERM INT; do
    start_app "$prog" --capture "$dir/out" 64x36 1
    wait_catching "$signal"
    [ -e "$dir/out" ] && { echo "SKIP: the plate was decoded before the signal could come"; exit $SKIP; }
    mark kill -s "$signal" "$APP_PID"
    wait_exit 60
    [ "$signal" = TERM ] && [ "$EXIT" != 143 ] && fail "capture: status $EXIT after SIGTERM"
    [ "$signal" = INT ] && [ "$EXIT" != 130 ] && fail "capture: status $EXIT after SIGINT"
    expect_one_line "capture stopped by SIG$signal at frame 0 of 60"
    [ -e "$dir/out" ] && fail "capture: made its folder after the stop"
    echo "SIG$signal ended the capture $(elapsed) s after it, while the plate was decoding"
  done
  # The hack on the root window, and the saver, end with 0 and say nothing.
  start_x -br
  for mode in --root --windowed; do
    start_app "$prog" "$mode"
    wait_catching TERM
    screen_still_black || { echo "SKIP: the plate was decoded before the signal could come"; exit $SKIP; }
    mark kill -s TERM "$APP_PID"
    expect_exit 0 60
    [ -s "$WORK/stderr" ] && fail "$mode: stderr not empty"
    echo "SIGTERM ended $mode $(elapsed) s after it, while the plate was decoding"
  done
  return 0
}

# --- check frames ----------------------------------------------------------------------------

case_full_disk() {
  local disk="$WORK/disk"
  mkdir -p "$disk"
  mount -t tmpfs -o size=256k tmpfs "$disk" 2>/dev/null || { echo "SKIP: cannot mount a tmpfs here"; exit $SKIP; }
  trap 'umount "$WORK/disk" 2>/dev/null; cleanup' EXIT
  mkdir "$disk/shots"
  dd if=/dev/zero of="$disk/filler" bs=4k status=none 2>/dev/null
  "$GLADEWEND" --capture "$disk/shots" 320x180 3 >"$WORK/stdout" 2>"$WORK/stderr" && fail "succeeded on a full disk"
  expect_one_line "cannot write check frame $disk/shots/frame_2.5s.png: No space left on device"
  [ -s "$WORK/stdout" ] && fail "announced a frame: $(cat "$WORK/stdout")"
  [ -z "$(ls -A "$disk/shots")" ] || fail "left files: $(ls -A "$disk/shots")"

  # Room for the first frame only: it is kept whole, the second fails.
  rm "$disk/filler"
  "$GLADEWEND" --capture "$WORK/probe" 320x180 3 >/dev/null 2>&1 || fail "capture outside the tmpfs"
  # Whole pages of room for the first frame, less than the second needs besides.
  local room=$(($(stat -c %s "$WORK/probe/frame_2.5s.png") + 4096))
  fallocate -l $((256 * 1024 - room)) "$disk/filler" || fail "fallocate"
  "$GLADEWEND" --capture "$disk/shots" 320x180 3 >"$WORK/stdout" 2>"$WORK/stderr" && fail "succeeded on a full disk"
  expect_one_line "No space left on device"
  expect_complete_frames "$disk/shots"
  expect_no_temporary_files "$disk/shots"
}

case_frame_names_are_links() {
  local dir="$WORK/shots"
  mkdir -p "$dir"
  echo precious >"$WORK/outside.txt"
  ln -s "$WORK/outside.txt" "$dir/frame_2.5s.png"
  ln -s /dev/full "$dir/frame_end.png"
  "$GLADEWEND" --capture "$dir" 320x180 3 >"$WORK/stdout" 2>"$WORK/stderr" || fail "status $?"
  [ "$(cat "$WORK/outside.txt")" = precious ] || fail "wrote through the link"
  local f
  for f in frame_2.5s.png frame_end.png; do
    [ -L "$dir/$f" ] && fail "$f is still a link"
    "$PNGSTAT" "$dir/$f" >/dev/null || fail "$f is not a PNG"
  done
  expect_no_temporary_files "$dir"
}

# Waits up to $2 seconds for line $1 on the program's standard output.
wait_line() {
  for _ in $(seq $(($2 * 20))); do
    grep -qxF "$1" "$WORK/stdout" 2>/dev/null && return 0
    kill -0 "$APP_PID" 2>/dev/null || fail "ended before '$1': $(cat "$WORK/stderr")"
    sleep 0.05
  done
  fail "no '$1' within $2 s"
}

# Every stop signal ends a capture after the frame in hand, with its line and 128 + its number;
# SIGHUP (the terminal or the session gone) as SIGTERM and SIGINT.
case_stop_signals() {
  local signal status dir
  for signal in TERM INT HUP; do
    dir="$WORK/stop$signal"
    # Long enough that the signal always comes mid-run. A SIGHUP ignored from the start (nohup)
    # stays ignored, so it is given its default here.
    start_app env --default-signal=HUP "$GLADEWEND" --capture "$dir" 960x540 60
    wait_line "saved frame_2.5s.png" 120
    kill -s "$signal" "$APP_PID"
    wait_exit 10
    status=$EXIT
    [ "$status" = $((128 + $(kill -l "$signal"))) ] || fail "status $status after SIG$signal"
    expect_one_line "capture stopped by SIG$signal at frame "
    expect_complete_frames "$dir"
    expect_no_temporary_files "$dir"
  done
  return 0
}

case_kill_mid_capture() {
  # At several moments after a check frame is handed over, while the next is being written.
  local delay dir n=0
  for delay in 0 0.05 0.15 0.4; do
    dir="$WORK/kill$n"
    n=$((n + 1))
    start_app "$GLADEWEND" --capture "$dir" 1920x1080 14
    wait_line "saved frame_2.5s.png" 120
    sleep "$delay"
    kill -KILL "$APP_PID"
    wait "$APP_PID" 2>/dev/null
    APP_PID=""
    expect_complete_frames "$dir"
  done
  return 0
}

# Every signal that would end a capture while it writes a frame removes the frame's temporary
# file first, and the capture ends as that signal ends a program. Writes into temporary files
# are slowed down, so that each signal comes while one is open; every frame of half a second is
# kept, so a temporary file stands for seconds, not for the one slowed write of a single frame that
# a poll on a loaded machine could miss.
case_signals_mid_write() {
  local signal dir temp expected
  ulimit -c 0  # SIGQUIT would leave a core file
  for signal in HUP QUIT PIPE USR1 USR2 ALRM; do
    dir="$WORK/sig$signal"
    # A shell starts background jobs with SIGQUIT and SIGINT ignored; a user's program has them.
    LD_PRELOAD="$SLOW_WRITE" ASAN_OPTIONS="${ASAN_OPTIONS:-}:verify_asan_link_order=0" \
      start_app env --default-signal "$GLADEWEND" --capture "$dir" 320x180 0.5 --frames 0-29
    temp=""
    for _ in $(seq 1200); do
      temp=$(find "$dir" -name '.*.tmp' 2>/dev/null)
      [ -n "$temp" ] && break
      kill -0 "$APP_PID" 2>/dev/null || fail "SIG$signal: the capture ended before writing: $(cat "$WORK/stderr")"
      sleep 0.05
    done
    [ -n "$temp" ] || fail "SIG$signal: no temporary file was ever seen"
    kill -s "$signal" "$APP_PID"
    wait_exit 10
    expected=$((128 + $(kill -l "$signal")))
    [ "$EXIT" = "$expected" ] || fail "SIG$signal: status $EXIT, expected $expected"
    expect_no_temporary_files "$dir"
  done
  return 0
}

# Standard output that cannot be written is a failure, not a success.
case_stdout_full() {
  local args status
  for args in --version --help "--capture $WORK/full 64x36 3"; do
    status=0
    # shellcheck disable=SC2086
    "$GLADEWEND" $args >/dev/full 2>"$WORK/stderr" || status=$?
    [ "$status" -eq 1 ] || fail "$args: status $status on a full standard output"
    expect_one_line "cannot write to standard output: No space left on device"
  done
  return 0
}

# Bytes a terminal would take for controls reach it only as escapes: C1 controls in UTF-8 and
# a raw 8-bit CSI in a path.
case_c1_in_paths() {
  echo x >"$WORK/file"
  local dir="$WORK/file/"$'\x9b2J\xc2\x9b'"1m"
  "$GLADEWEND" --capture "$dir" 64x36 1 >"$WORK/stdout" 2>"$WORK/stderr" && fail "succeeded"
  expect_one_line "cannot create capture directory '$WORK/file/\\x9b2J\\u009b1m': "
  LC_ALL=C grep -q $'\x9b' "$WORK/stderr" && fail "a raw CSI reached stderr"
  return 0
}

# --- the saver -------------------------------------------------------------------------------

case_clock_set_back() {
  local lib
  lib=$(find /usr/lib -name libfaketime.so.1 -path '*faketime*' 2>/dev/null | head -n1)
  [ -n "$lib" ] || { echo "SKIP: libfaketime is missing"; exit $SKIP; }
  start_x
  echo "+0" >"$WORK/faketime"
  # Only the wall clock is faked, as a real clock step moves only it. ASan must let the
  # preloaded library go first.
  LD_PRELOAD="$lib" FAKETIME_TIMESTAMP_FILE="$WORK/faketime" FAKETIME_NO_CACHE=1 \
    FAKETIME_DONT_FAKE_MONOTONIC=1 DONT_FAKE_MONOTONIC=1 \
    ASAN_OPTIONS="${ASAN_OPTIONS:-}:verify_asan_link_order=0" start_app "$GLADEWEND" --windowed
  local id
  id=$(wait_window)
  # Once the ride is drawn its start time has been read; no motion has come yet, so the
  # reference is not set. A guard on the wall clock would now hold motion off for a day.
  wait_picture "$WORK/shot.png" "$id"
  echo "-1d" >"$WORK/faketime"
  sleep 1
  xdotool mousemove_relative -- 1 0   # the first motion after the guard sets the reference
  sleep 0.5
  expect_running 1 "the reference-setting motion ended the run"
  xdotool mousemove_relative -- 7 0
  expect_exit 0 30
}

"case_$1"
echo "PASS: $1"
