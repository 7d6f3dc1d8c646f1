#!/usr/bin/env bash
# End-to-end checks of making the ride one's own: a painting of one's choice (on the command line
# or in the user's configuration folder), a phone photo's EXIF orientation, and the options every
# hack of the screen-saver daemons takes (-window, -delay, -fps). The plates are make_plate's four
# flat quarters, so a frame tells by its colors which part of which plate it shows, and where.
# Usage: own_e2e.sh CASE
SKIP=77
# XScreenSaver's settings tool reads descriptions from /usr/share/xscreensaver/config/ alone: the
# settings case lays ours over /usr in a mount namespace of its own (as root; skipped otherwise).
if [ "${1:-}" = settings_dialog ] && [ -z "${GLADEWEND_PRIVATE_MOUNTS:-}" ]; then
  [ "$(id -u)" -eq 0 ] || { echo "SKIP: the description is laid over /usr in private mounts, which needs root"; exit $SKIP; }
  why=$(unshare --mount --propagation private true 2>&1) || { echo "SKIP: no private mount namespace here: $why"; exit $SKIP; }
  GLADEWEND_PRIVATE_MOUNTS=yes exec unshare --mount --propagation private "$0" "$@"
fi
source "$(dirname "$0")/lib.sh"

GLADEWEND_PLATE=$(dirname "$GLADEWEND")/plate.png  # the painting beside the program
RED="220 40 40" GREEN="40 200 60" BLUE="40 60 220" YELLOW="230 220 40"

# Whether pixel ($2, $3) of the PNG $1 is within $5 (default 45) of the color "$4" on every channel.
pixel_near() {
  local r g b
  read -r r g b < <("$PNGSTAT" "$1" "$2" "$3") || return 1
  awk -v r="$r" -v g="$g" -v b="$b" -v want="$4" -v tol="${5:-45}" 'BEGIN {
    split(want, c, " ")
    exit !((r - c[1])^2 <= tol^2 && (g - c[2])^2 <= tol^2 && (b - c[3])^2 <= tol^2) }'
}

# Frame 0 of a 640x360 capture, with the arguments given, into $1 (a PNG); false when the
# capture fails (its stderr in $WORK/stderr).
capture_first_frame() {
  local out=$1 dir
  shift
  dir=$(mktemp -d "$WORK/capture.XXXXXX")
  "$GLADEWEND" "$@" --capture "$dir" 640x360 0.05 --frames 0-0 >"$WORK/stdout" 2>"$WORK/stderr" || return 1
  mv "$dir/frame_000000.png" "$out"
}

# The frame at 0 s shows the plate's four quarters in the frame's four quarters.
expect_quarters() {
  local frame=$1 what=$2
  pixel_near "$frame" 160 90 "$RED" || fail "$what: no red at the top left"
  pixel_near "$frame" 480 90 "$GREEN" || fail "$what: no green at the top right"
  pixel_near "$frame" 160 270 "$BLUE" || fail "$what: no blue at the bottom left"
  pixel_near "$frame" 480 270 "$YELLOW" || fail "$what: no yellow at the bottom right"
}

# Down the column x of frame $1, every tenth row from the top: the color "$2" first, then "$3"
# to the bottom, each at least once and never back (the quarters upright, meeting in the frame).
expect_column_meets() {
  local frame=$1 x=$2 top=$3 bottom=$4 what=$5 y seen_top=no seen_bottom=no
  for ((y = 5; y < 360; y += 10)); do
    if pixel_near "$frame" "$x" "$y" "$top"; then
      [ "$seen_bottom" = yes ] && fail "$what: column $x turns back at row $y"
      seen_top=yes
    elif pixel_near "$frame" "$x" "$y" "$bottom"; then
      seen_bottom=yes
    fi
  done
  [ "$seen_top" = yes ] && [ "$seen_bottom" = yes ] || fail "$what: column $x does not show both quarters"
}

# A chosen PNG and JPEG, landscape and portrait. The landscape plate has the frame's shape, so
# its quarters fill the frame's quarters; the portrait one is framed around the focus found in
# it, and its quarters meet somewhere in the frame, upright.
case_chosen_plates() {
  local kind size
  for kind in png jpg; do
    for size in "1280 720" "720 1280"; do
      local plate="$WORK/plate_${size/ /x}.$kind"
      "$MAKE_PLATE" "$plate" $size || fail "make_plate $plate"
      capture_first_frame "$WORK/frame.png" --plate "$plate" || fail "capture of $plate failed"
      if [ "$size" = "1280 720" ]; then
        expect_quarters "$WORK/frame.png" "$(basename "$plate")"
      else
        expect_column_meets "$WORK/frame.png" 160 "$RED" "$BLUE" "$(basename "$plate")"
        expect_column_meets "$WORK/frame.png" 480 "$GREEN" "$YELLOW" "$(basename "$plate")"
      fi
      keep_shot "$WORK/frame.png" "own_${size/ /x}_$kind.png"
    done
  done
}

# A photo stored as a camera held it, under each EXIF orientation, gives the same frame as the
# upright picture.
case_exif_orientations() {
  "$MAKE_PLATE" "$WORK/upright.jpg" 1280 720 || fail "make_plate upright"
  capture_first_frame "$WORK/upright.png" --plate "$WORK/upright.jpg" || fail "capture of the upright plate"
  expect_quarters "$WORK/upright.png" "upright"
  local o
  for o in 1 2 3 4 5 6 7 8; do
    "$MAKE_PLATE" "$WORK/turned_$o.jpg" 1280 720 "$o" || fail "make_plate orientation $o"
    capture_first_frame "$WORK/turned_$o.png" -plate "$WORK/turned_$o.jpg" || fail "capture at orientation $o"
    cmp -s "$WORK/upright.png" "$WORK/turned_$o.png" || fail "orientation $o gives another frame than the upright plate"
  done
  keep_shot "$WORK/turned_6.png" own_exif_6.png
}

# Which painting a run shows, by where the user put one: "SETUP|WHAT THE FRAME SHOWS".
case_user_painting() {
  local quarters="$WORK/quarters.jpg"
  "$MAKE_PLATE" "$quarters" 1280 720 || fail "make_plate"
  local home="$WORK/home" xdg="$WORK/xdg"
  local row setup shows
  for row in "home_jpg|quarters" "xdg_png|quarters" "xdg_with_home|quarters" "none|painting" \
    "option_over_user|painting"; do
    setup=${row%%|*} shows=${row#*|}
    rm -rf "$home" "$xdg"
    mkdir -p "$home"
    local env=(HOME="$home" XDG_CONFIG_HOME=) args=()
    case $setup in
      home_jpg) mkdir -p "$home/.config/gladewend" && cp "$quarters" "$home/.config/gladewend/plate.jpg" ;;
      xdg_png)
        mkdir -p "$xdg/gladewend" && "$MAKE_PLATE" "$xdg/gladewend/plate.png" 1280 720
        env=(HOME="$home" XDG_CONFIG_HOME="$xdg") ;;
      xdg_with_home)  # both places: XDG_CONFIG_HOME's alone is looked at
        mkdir -p "$xdg/gladewend" "$home/.config/gladewend" && cp "$quarters" "$xdg/gladewend/plate.jpg"
        cp "$GLADEWEND_PLATE" "$home/.config/gladewend/plate.png"
        env=(HOME="$home" XDG_CONFIG_HOME="$xdg") ;;
      option_over_user)
        mkdir -p "$home/.config/gladewend" && cp "$quarters" "$home/.config/gladewend/plate.jpg"
        args=(--plate "$GLADEWEND_PLATE") ;;
    esac
    env "${env[@]}" "$GLADEWEND" "${args[@]}" --capture "$WORK/c_$setup" 640x360 0.05 --frames 0-0 \
      >"$WORK/stdout" 2>"$WORK/stderr" || fail "$setup: capture failed"
    local frame="$WORK/c_$setup/frame_000000.png"
    if [ "$shows" = quarters ]; then
      expect_quarters "$frame" "$setup"
    else
      pixel_near "$frame" 160 90 "$RED" && pixel_near "$frame" 480 270 "$YELLOW" && fail "$setup: the user's painting shown"
      read -r _ _ _ _ _ sd < <("$PNGSTAT" "$frame")
      is_picture "$sd" || fail "$setup: no painting"
    fi
  done
}

# The saver itself, for a user who never touches /usr: their phone photo (stored on its side, EXIF
# orientation 6) in ~/.config/gladewend/ fills the window upright.
case_saver_shows_users_photo() {
  local home="$WORK/home"
  mkdir -p "$home/.config/gladewend"
  "$MAKE_PLATE" "$home/.config/gladewend/plate.jpg" 1280 720 6 || fail "make_plate"
  start_x
  HOME="$home" XDG_CONFIG_HOME= start_app "$GLADEWEND" --windowed
  local id
  id=$(wait_window)
  wait_picture "$WORK/saver.png" "$id"
  pixel_near "$WORK/saver.png" 275 160 "$RED" && pixel_near "$WORK/saver.png" 825 160 "$GREEN" &&
    pixel_near "$WORK/saver.png" 275 480 "$BLUE" && pixel_near "$WORK/saver.png" 825 480 "$YELLOW" ||
    fail "the saver does not show the user's photo upright"
  keep_shot "$WORK/saver.png" own_saver_users_photo.png
  xdotool key --window "$id" q
  expect_exit 0 10
}

# A chosen painting that cannot be read: its one line and status 1, and no other picture, in
# capture, the saver and the hack alike: "SETUP|THE PATH THE LINE NAMES". A --plate that names
# no file at all is the command line's fault: one line and status 2.
case_unreadable_choice() {
  local home="$WORK/home"
  mkdir -p "$home/.config/gladewend" "$WORK/folder.png"
  echo "not a picture" >"$WORK/notes.png"
  local row setup path args
  for row in "missing|$WORK/missing.png" "text|$WORK/notes.png" "folder|$WORK/folder.png" \
    "user_broken|$home/.config/gladewend/plate.png"; do
    setup=${row%%|*} path=${row#*|} args=(--plate "$path")
    rm -f "$home/.config/gladewend/plate.png"
    if [ "$setup" = user_broken ]; then
      head -c 100 "$GLADEWEND_PLATE" >"$path"
      args=()
    fi
    local mode
    for mode in capture saver hack; do
      local cmd=("$GLADEWEND" "${args[@]}")
      case $mode in
        capture) cmd+=(--capture "$WORK/none" 64x36 0.05) ;;
        saver) cmd+=(--windowed) ;;
        hack) cmd+=(-root) ;;
      esac
      [ "$mode" = capture ] || [ -n "${DISPLAY:-}" ] || start_x
      local status=0
      HOME="$home" XDG_CONFIG_HOME= timeout 60 "${cmd[@]}" >"$WORK/stdout" 2>"$WORK/stderr" || status=$?
      [ "$status" = 1 ] || fail "$setup, $mode: status $status, not 1"
      [ "$(wc -l <"$WORK/stderr")" = 1 ] || fail "$setup, $mode: not one line on stderr"
      # A folder named by --plate is a folder of pictures, refused when it holds none.
      local says="cannot read plate $path: "
      [ "$setup" = folder ] && says="no PNG or JPEG picture in folder $path"
      grep -qF "$says" "$WORK/stderr" || fail "$setup, $mode: the line does not name $path"
      [ -e "$WORK/none" ] && fail "$setup, $mode: a capture frame was written"
    done
  done
  # A command line that cannot be used: one line and status 2, before anything starts.
  local refused
  for refused in "--plate|--plate needs the painting's file" "--plate=$WORK/a.png|is not understood"; do
    status=0
    "$GLADEWEND" "${refused%%|*}" >"$WORK/stdout" 2>"$WORK/stderr" || status=$?
    [ "$status" = 2 ] || fail "${refused%%|*}: status $status, not 2"
    [ "$(wc -l <"$WORK/stderr")" = 1 ] && grep -qF -- "${refused#*|}" "$WORK/stderr" ||
      fail "${refused%%|*}: $(cat "$WORK/stderr")"
  done
}

# A folder named by --plate, in capture: its pictures in name order, one per ride cycle, the next
# coming in at the cut (42 s); a broken picture named in one line and skipped, other files and a
# link back up the tree passed over. A folder without a picture is refused with one line.
case_folder() {
  local dir="$WORK/photos"
  mkdir -p "$dir/sub"
  "$MAKE_PLATE" "$dir/b_quarters.jpg" 1280 720 || fail "make_plate"
  "$MAKE_PLATE" "$dir/sub/c_quarters.png" 1280 720 || fail "make_plate"
  echo "not a picture" >"$dir/a_broken.png"
  echo "notes" >"$dir/notes.txt"
  ln -s .. "$dir/sub/up"
  "$GLADEWEND" --capture "$WORK/f" 640x360 47 --plate "$dir" --frames 2759-2760 >"$WORK/stdout" 2>"$WORK/stderr" ||
    fail "capture of the folder failed: $(cat "$WORK/stderr")"
  [ "$(wc -l <"$WORK/stderr")" = 1 ] && grep -qF "cannot read plate $dir/a_broken.png: " "$WORK/stderr" ||
    fail "the broken picture is not named in one line: $(cat "$WORK/stderr")"
  expect_quarters "$WORK/f/frame_002760.png" "the second picture, 4 s after the cut"
  # Both pictures are quarters of the same size: the frames before and after the cut differ by
  # the crop alone, the second picture starting wide.
  read -r _ _ _ _ _ sd < <("$PNGSTAT" "$WORK/f/frame_002759.png")
  is_picture "$sd" || fail "no picture before the cut"
  keep_shot "$WORK/f/frame_002760.png" own_folder_after_cut.png
  mkdir -p "$WORK/empty"
  echo "notes" >"$WORK/empty/notes.txt"
  local status=0
  "$GLADEWEND" --capture "$WORK/none" 64x36 0.05 --plate "$WORK/empty" >"$WORK/stdout" 2>"$WORK/stderr" || status=$?
  [ "$status" = 1 ] || fail "empty folder: status $status, not 1"
  [ "$(cat "$WORK/stderr")" = "no PNG or JPEG picture in folder $WORK/empty" ] || fail "empty folder: $(cat "$WORK/stderr")"
  [ -e "$WORK/none" ] && fail "empty folder: a capture frame was written"
  return 0
}

# Frames the hack draws into a window in 4 s, with -delay $1: sets FRAMES.
count_frames() {
  start_app "$GLADEWEND" -window-id "$WIN" -delay "$1" --plate "$WORK/quarters.png"
  wait_picture "$WORK/shot.png" "$WIN"
  FRAMES=$("$XPROBE" frames "$WIN" 4) || fail "cannot count frames"
  kill -TERM "$APP_PID"
  expect_exit 0 10
}

# Doubling -delay halves the frames drawn in a second; a value that is not a number is refused
# with one line and status 2, before anything is drawn.
case_delay() {
  start_x
  "$MAKE_PLATE" "$WORK/quarters.png" 320 180 || fail "make_plate"
  create_window 320x180
  count_frames 66666
  local fifteen=$FRAMES
  count_frames 133333
  local half=$FRAMES
  echo "frames in 4 s: $fifteen at -delay 66666, $half at -delay 133333"
  awk -v a="$fifteen" -v b="$half" 'BEGIN { exit !(b > 0 && a / b >= 1.7 && a / b <= 2.3) }' ||
    fail "doubling -delay gave $fifteen then $half frames, not half as many"
  local status=0
  "$GLADEWEND" -window-id "$WIN" -delay slow --plate "$WORK/quarters.png" >"$WORK/stdout" 2>"$WORK/stderr" || status=$?
  [ "$status" = 2 ] || fail "-delay slow: status $status, not 2"
  [ "$(wc -l <"$WORK/stderr")" = 1 ] && grep -q "^-delay 'slow' is not a whole number of microseconds" "$WORK/stderr" ||
    fail "no one line for -delay slow: $(cat "$WORK/stderr")"
}

# -window gives the ride a window of its own, not the full screen; -install, -visual and -mono
# change nothing.
case_window() {
  start_x
  start_app "$GLADEWEND" -window -install -visual 0x21 -mono
  local id
  id=$(wait_window)
  local geometry
  geometry=$(xdotool getwindowgeometry "$id" | awk '/Geometry:/ { print $2 }')
  [ "$geometry" = 1100x640 ] || fail "-window gave a window of $geometry, not 1100x640"
  wait_picture "$WORK/window.png" "$id"
  xdotool key --window "$id" q
  expect_exit 0 10
}

# -fps draws the readout, white on its shadow, in the bottom-left corner, and nothing elsewhere;
# without it no such white is drawn.
case_fps() {
  start_x
  "$MAKE_PLATE" "$WORK/quarters.png" 640 360 || fail "make_plate"
  create_window 640x360
  local with
  for with in -fps ""; do
    start_app "$GLADEWEND" -window-id "$WIN" --plate "$WORK/quarters.png" $with
    wait_picture "$WORK/shot.png" "$WIN"
    sleep 2.5  # a second for the first reading, and more for a slow start
    "$XPROBE" shot "$WORK/fps$with.png" "$WIN" || fail "screenshot"
    kill -TERM "$APP_PID"
    expect_exit 0 10
    local corner rest
    corner=$("$PNGSTAT" "$WORK/fps$with.png" near 255 255 255 8 | awk '{ print $1 }')
    if [ -n "$with" ]; then
      [ "$corner" -gt 50 ] || fail "-fps drew no readout ($corner white pixels)"
      keep_shot "$WORK/fps$with.png" own_fps.png
    else
      [ "$corner" = 0 ] || fail "a readout without -fps ($corner white pixels)"
    fi
  done
}

# XScreenSaver's settings tool, run by an ordinary user whose entry asks for a photo of their own
# (stored on its side, EXIF orientation 6), 15 frames a second and the readout: the tool loads
# the description without a warning, its preview runs with those options and shows the photo
# upright, and its settings dialog shows the controls, set as the entry says (a checked box and
# a slider part-way, both drawn in the theme's blue).
case_settings_dialog() {
  local over=$WORK/over home=$WORK/home
  mkdir -p "$over/share/xscreensaver/config" "$over/libexec/xscreensaver" "$over/libexec/gladewend" "$home/run"
  cp "$GLADEWEND_XML" "$over/share/xscreensaver/config/gladewend.xml"
  cp "$GLADEWEND" "$GLADEWEND_PLATE" "$over/libexec/gladewend/"
  ln -s ../gladewend/gladewend "$over/libexec/xscreensaver/gladewend"
  chmod -R a+rX "$WORK"
  mount -t overlay gladewend-own -o "lowerdir=$over:/usr" /usr 2>"$WORK/mount.err" ||
    fail "cannot lay the description over /usr: $(cat "$WORK/mount.err")"
  trap 'end_tool; umount /usr 2>/dev/null; cleanup' EXIT
  "$MAKE_PLATE" "$home/photo.jpg" 1280 720 6 || fail "make_plate"
  cat >"$home/.xscreensaver" <<CONF
mode:		one
selected:	0
splash:		False
programs:							      \\
  "Gladewend"  gladewend -root -plate $home/photo.jpg -delay 66666 -fps	    \n\\

CONF
  chown -R nobody:nogroup "$home"
  start_x -ac
  (exec setsid setpriv --reuid=nobody --regid=nogroup --clear-groups env -i HOME="$home" USER=nobody \
    PATH=/usr/bin:/bin DISPLAY="$DISPLAY" XDG_RUNTIME_DIR="$home/run" NO_AT_BRIDGE=1 \
    xscreensaver-settings >"$WORK/tool.log" 2>&1 </dev/null) &
  TOOL_SESSION=$!
  local pid="" _
  for _ in $(seq 600); do
    pid=$(ps -o pid=,comm= -s "$TOOL_SESSION" | awk '$2 == "gladewend" { print $1; exit }')
    [ -n "$pid" ] && break
    sleep 0.1
  done
  [ -n "$pid" ] || fail "no preview started: $(cat "$WORK/tool.log")"
  local cmdline preview
  cmdline=$(tr '\0' ' ' <"/proc/$pid/cmdline")
  echo "the preview runs: $cmdline"
  case $cmdline in
    *"-plate $home/photo.jpg -delay 66666 -fps"*) ;;
    *) fail "the preview does not run with the entry's settings: $cmdline" ;;
  esac
  preview=$(tr '\0' '\n' <"/proc/$pid/cmdline" | grep -A1 -x -- --window-id | tail -n1)
  wait_picture "$WORK/preview.png" "$preview"
  sleep 2  # the readout's first second
  "$XPROBE" shot "$WORK/preview.png" "$preview" || fail "screenshot of the preview"
  local w h
  read -r w h _ < <("$PNGSTAT" "$WORK/preview.png")
  pixel_near "$WORK/preview.png" $((w / 4)) $((h / 4)) "$RED" && pixel_near "$WORK/preview.png" $((w * 3 / 4)) $((h / 4)) "$GREEN" &&
    pixel_near "$WORK/preview.png" $((w * 3 / 4)) $((h * 3 / 4)) "$YELLOW" || fail "the preview does not show the photo upright"
  keep_shot "$WORK/preview.png" own_settings_preview.png
  # The tool's main window fills the width of the screen at (0, 0) without a window manager; its
  # Settings button sits under the preview, towards the right.
  local main dialog
  main=$(xdotool search --onlyvisible --name '^XScreenSaver: Gladewend Settings$' 2>/dev/null | head -n1)
  [ -n "$main" ] || fail "no settings window for Gladewend"
  xdotool search --onlyvisible --name '^Warning$' 2>/dev/null | while read -r warning; do "$XPROBE" close "$warning"; done
  xdotool mousemove --window "$main" 982 630 click 1
  for _ in $(seq 100); do
    dialog=$(xdotool search --onlyvisible --name '^XScreenSaver: Gladewend Settings$' 2>/dev/null | grep -vx "$main" | head -n1)
    [ -n "$dialog" ] && break
    sleep 0.1
  done
  [ -n "$dialog" ] || fail "the settings dialog did not open"
  xdotool windowmove "$dialog" 0 0 && sleep 1
  "$XPROBE" shot "$WORK/dialog.png" "$dialog" || fail "screenshot of the dialog"
  keep_shot "$WORK/dialog.png" own_settings_dialog.png
  local blue
  blue=$("$PNGSTAT" "$WORK/dialog.png" near 53 132 228 30 | awk '{ print $1 }')
  [ "$blue" -gt 100 ] || fail "the dialog shows no set controls ($blue pixels of the theme's blue)"
  grep -i "warn\|error\|gladewend" "$WORK/tool.log" && fail "the settings tool complained"
  keep_shot "$WORK/tool.log" own_settings_tool.log
  return 0
}

TOOL_SESSION=""
# Ends the settings tool and everything it started, by their session.
end_tool() {
  [ -n "$TOOL_SESSION" ] || return 0
  local pids
  pids=$(ps -e -o pid=,sid= | awk -v s="$TOOL_SESSION" '$2 == s { print $1 }')
  # shellcheck disable=SC2086
  [ -n "$pids" ] && kill $pids 2>/dev/null
  sleep 0.5
  pids=$(ps -e -o pid=,sid= | awk -v s="$TOOL_SESSION" '$2 == s { print $1 }')
  # shellcheck disable=SC2086
  [ -n "$pids" ] && kill -KILL $pids 2>/dev/null
  TOOL_SESSION=""
}

"case_$1"
