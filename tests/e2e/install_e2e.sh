#!/usr/bin/env bash
# End-to-end checks of the installed program: `cmake --install` into a temporary prefix, and
# the Debian package unpacked into a temporary root. Each tree must hold exactly the expected
# files and run through its bin/ link: the version line and a short capture run.
# Usage: install_e2e.sh CASE      (BUILD_DIR is the build tree under test)
source "$(dirname "$0")/lib.sh"
unset DISPLAY

installed_files=(
  bin/gladewend
  libexec/gladewend/gladewend
  libexec/gladewend/plate.png
  share/applications/gladewend.desktop
  share/applications/screensavers/gladewend.desktop
  share/icons/hicolor/128x128/apps/gladewend.png
  share/icons/hicolor/256x256/apps/gladewend.png
  share/icons/hicolor/48x48/apps/gladewend.png
  share/icons/hicolor/64x64/apps/gladewend.png
  share/man/man6/gladewend.6.gz
  share/xscreensaver/config/gladewend.xml
)

expect_layout() {
  local prefix=$1 found
  found=$(cd "$prefix" && find . -type f -o -type l | sed 's|^\./||' | sort | tr '\n' ' ')
  [ "$found" = "$(printf '%s ' "${installed_files[@]}")" ] || fail "installed files: $found"
  [ -L "$prefix/bin/gladewend" ] || fail "bin/gladewend is not a link"
  [ "$(readlink "$prefix/bin/gladewend")" = ../libexec/gladewend/gladewend ] ||
    fail "bin/gladewend points to $(readlink "$prefix/bin/gladewend")"
  [ -x "$prefix/libexec/gladewend/gladewend" ] || fail "the program is not executable"
}

expect_desktop_files() {
  local share=$1/share
  desktop-file-validate "$share/applications/gladewend.desktop" || fail "launcher is not a valid desktop file"
  grep -qx "Exec=gladewend --windowed" "$share/applications/gladewend.desktop" || fail "launcher's Exec"
  local saver=$share/applications/screensavers/gladewend.desktop
  # A hint about the missing main category is expected: screen savers sit in no menu.
  desktop-file-validate "$saver" | grep -v "hint:" && fail "screen-saver entry is not a valid desktop file"
  grep -qx "Exec=gladewend -root" "$saver" || fail "screen-saver entry's Exec"
  grep -qx "Categories=Screensaver;" "$saver" || fail "screen-saver entry's Categories"
  grep -qx "OnlyShowIn=XFCE;MATE;" "$saver" || fail "screen-saver entry's OnlyShowIn"
  xmllint --noout "$share/xscreensaver/config/gladewend.xml" || fail "XScreenSaver description is not XML"
  grep -q '<screensaver name="gladewend"' "$share/xscreensaver/config/gladewend.xml" || fail "XScreenSaver name"
  gzip -dc "$share/man/man6/gladewend.6.gz" | head -n1 | grep -q '^\.TH GLADEWEND 6 ' ||
    fail "manual page is not a compressed page of section 6"
  grep -qx "Icon=gladewend" "$share/applications/gladewend.desktop" || fail "launcher's Icon"
  grep -qx "Icon=gladewend" "$saver" || fail "screen-saver entry's Icon"
  # Each size directory of the theme holds the icon of that size.
  local size w h
  for size in 48 64 128 256; do
    read -r w h _ < <("$PNGSTAT" "$share/icons/hicolor/${size}x$size/apps/gladewend.png") ||
      fail "cannot read the ${size}x$size icon"
    [ "$w $h" = "$size $size" ] || fail "the ${size}x$size icon is ${w}x$h"
  done
}

# Runs the installed program through the link, from an unrelated directory.
expect_runs() {
  local program=$1/bin/gladewend out
  mkdir -p "$WORK/elsewhere"
  cd "$WORK/elsewhere"
  out=$("$program" --version 2>"$WORK/stderr") || fail "--version: status $?"
  [ "$out" = "Gladewend 1.0 — 583 Software" ] || fail "version line '$out'"
  out=$("$program" --capture "$WORK/shots" 320x180 3 2>"$WORK/stderr") || fail "capture: status $?"
  [ "$out" = "$(printf 'saved frame_2.5s.png\nsaved frame_end.png')" ] || fail "capture lines: $out"
  read -r w h _ _ _ sd < <("$PNGSTAT" "$WORK/shots/frame_end.png") || fail "cannot read frame_end.png"
  [ "$w $h" = "320 180" ] || fail "frame_end.png is ${w}x$h"
  awk -v sd="$sd" 'BEGIN { exit !(sd > 5) }' || fail "frame_end.png shows no picture"
  rm -rf "$WORK/shots"
  cd "$WORK"
}

case_install_tree() {
  cmake --install "$BUILD_DIR" --prefix "$WORK/prefix" >"$WORK/install.log" 2>&1 ||
    fail "cmake --install: $(tail -n3 "$WORK/install.log")"
  expect_layout "$WORK/prefix"
  expect_desktop_files "$WORK/prefix"
  expect_runs "$WORK/prefix"
  # The link is relative, so the tree runs wherever it is moved.
  mv "$WORK/prefix" "$WORK/moved"
  expect_runs "$WORK/moved"
}

case_package() {
  cpack -G DEB -B "$WORK/pkg" --config "$BUILD_DIR/CPackConfig.cmake" >"$WORK/cpack.log" 2>&1 ||
    fail "cpack: $(tail -n3 "$WORK/cpack.log")"
  local deb="$WORK/pkg/gladewend_1.0_$(dpkg --print-architecture).deb"
  [ -f "$deb" ] || fail "no $deb; made: $(ls "$WORK/pkg")"
  local depends
  depends=$(dpkg-deb -f "$deb" Depends)
  for lib in libsdl2-2.0-0 libsdl2-image-2.0-0 libx11-6 libxext6; do
    grep -q "$lib" <<<"$depends" || fail "Depends lacks $lib: $depends"
  done
  dpkg-deb -f "$deb" Recommends | grep -qw hicolor-icon-theme || fail "Recommends: $(dpkg-deb -f "$deb" Recommends)"
  dpkg-deb -f "$deb" Maintainer | grep -Eq '^[^<]+ <[^@>]+@[^>]+>$' || fail "Maintainer: $(dpkg-deb -f "$deb" Maintainer)"
  dpkg-deb -x "$deb" "$WORK/root" || fail "cannot unpack $deb"
  expect_layout "$WORK/root/usr"
  expect_desktop_files "$WORK/root/usr"
  expect_runs "$WORK/root/usr"
}

"case_$1"
echo "PASS: $1"
