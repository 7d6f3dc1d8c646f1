#!/usr/bin/env bash
# End-to-end checks of the installed program: `cmake --install` into a temporary prefix and, with
# the prefix /usr, into a temporary root; the Debian package from script/package unpacked into a
# temporary root, and checked by lintian. Each tree must hold exactly the expected files and run
# through its links: the version line and a short capture run.
# Usage: install_e2e.sh CASE      (BUILD_DIR is the build tree under test; PACKAGE_DIR is where
#                                  the package case builds the package, kept for later tests)
source "$(dirname "$0")/lib.sh"
unset DISPLAY

installed_files=(
  bin/gladewend
  bin/gladewend-add-to-xscreensaver
  libexec/gladewend/gladewend
  libexec/gladewend/plate.png
  share/applications/gladewend.desktop
  share/applications/screensavers/gladewend.desktop
  share/doc/gladewend/changelog.gz
  share/doc/gladewend/copyright
  share/gladewend/autostart/gladewend-idle.desktop
  share/icons/hicolor/128x128/apps/gladewend.png
  share/icons/hicolor/256x256/apps/gladewend.png
  share/icons/hicolor/48x48/apps/gladewend.png
  share/icons/hicolor/64x64/apps/gladewend.png
  share/man/man1/gladewend-add-to-xscreensaver.1.gz
  share/man/man6/gladewend.6.gz
  share/xscreensaver/config/gladewend.xml
)

# A /usr tree also has the link in the hack directory that mate-screensaver looks in.
hack_link=libexec/xscreensaver/gladewend

expect_link() {
  local prefix=$1 link=$2 target=$3
  [ -L "$prefix/$link" ] || fail "$link is not a link"
  [ "$(readlink "$prefix/$link")" = "$target" ] || fail "$link points to $(readlink "$prefix/$link")"
}

# Usage: expect_layout PREFIX [usr]
expect_layout() {
  local prefix=$1 found expected=("${installed_files[@]}")
  [ "${2:-}" = usr ] && expected+=("$hack_link")
  found=$(cd "$prefix" && find . -type f -o -type l | sed 's|^\./||' | LC_ALL=C sort | tr '\n' ' ')
  [ "$found" = "$(printf '%s\n' "${expected[@]}" | LC_ALL=C sort | tr '\n' ' ')" ] || fail "installed files: $found"
  expect_link "$prefix" bin/gladewend ../libexec/gladewend/gladewend
  [ "${2:-}" = usr ] && expect_link "$prefix" "$hack_link" ../gladewend/gladewend
  [ -x "$prefix/libexec/gladewend/gladewend" ] || fail "the program is not executable"
  gzip -dc "$prefix/share/doc/gladewend/changelog.gz" | head -n1 | grep -q '^gladewend (1\.0) ' ||
    fail "changelog.gz does not begin with this version's entry"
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
  local autostart=$share/gladewend/autostart/gladewend-idle.desktop
  desktop-file-validate "$autostart" || fail "autostart entry is not a valid desktop file"
  grep -qx "Exec=gladewend --idle 5" "$autostart" || fail "autostart entry's Exec"
  xmllint --noout "$share/xscreensaver/config/gladewend.xml" || fail "XScreenSaver description is not XML"
  grep -q '<screensaver name="gladewend"' "$share/xscreensaver/config/gladewend.xml" || fail "XScreenSaver name"
  gzip -dc "$share/man/man6/gladewend.6.gz" | head -n1 | grep -q '^\.TH GLADEWEND 6 ' ||
    fail "manual page is not a compressed page of section 6"
  # Each page renders without a warning from man or groff (lintian brings both in).
  local page warnings
  for page in "$share"/man/man*/*.gz; do
    warnings=$(LC_ALL=C.UTF-8 MANWIDTH=80 man --warnings -E UTF-8 -l "$page" 2>&1 >/dev/null)
    warnings+=$(gzip -dc "$page" | groff -man -ww -z 2>&1)
    [ -z "$warnings" ] || fail "$(basename "$page") renders with warnings: $warnings"
  done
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

# Runs the installed program through a link (default bin/gladewend), from an unrelated directory.
expect_runs() {
  local program=$1/${2:-bin/gladewend} out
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

# A /usr install, as a distribution's or `sudo cmake --install build --prefix /usr` makes it.
case_install_usr() {
  DESTDIR="$WORK/root" cmake --install "$BUILD_DIR" --prefix /usr >"$WORK/install.log" 2>&1 ||
    fail "cmake --install: $(tail -n3 "$WORK/install.log")"
  expect_layout "$WORK/root/usr" usr
  expect_runs "$WORK/root/usr"
  expect_runs "$WORK/root/usr" "$hack_link"
}

# lintian's verdict, one tag a line; errors fail the test, and so do warnings but those that
# only a package uploaded to Debian itself would have to mend.
expect_lintian_clean() {
  local deb=$1 report
  # Its temporary files go to the test's folder, which goes with the test.
  report=$(TMPDIR=$WORK lintian --tag-display-limit 0 "$deb" 2>"$WORK/lintian.err") ||
    fail "lintian: $(cat "$WORK/lintian.err") $report"
  [ -n "${SHOTS_DIR:-}" ] && mkdir -p "$SHOTS_DIR" && echo "$report" >"$SHOTS_DIR/lintian.txt"
  grep -E '^[EW]: ' <<<"$report" && fail "lintian reports errors or warnings"
  return 0
}

case_package() {
  local out
  out=$("$SOURCE_DIR/script/package" "$PACKAGE_DIR" 2>"$WORK/package.err") ||
    fail "script/package: $(tail -n5 "$WORK/package.err")"
  local deb="$PACKAGE_DIR/gladewend_1.0_$(dpkg --print-architecture).deb"
  [ "$out" = "$deb" ] || fail "script/package printed '$out', expected $deb"
  expect_lintian_clean "$deb"
  local depends
  depends=$(dpkg-deb -f "$deb" Depends)
  for lib in libsdl2-2.0-0 libx11-6 libxext6 libwayland-client0 libdbus-1-3; do
    grep -q "$lib" <<<"$depends" || fail "Depends lacks $lib: $depends"
  done
  # Plates are decoded by our own readers: SDL_image would only be a dead weight on every install.
  grep -q "libsdl2-image" <<<"$depends" && fail "Depends names SDL_image, which the program does not use: $depends"
  dpkg-deb -f "$deb" Recommends | grep -qw hicolor-icon-theme || fail "Recommends: $(dpkg-deb -f "$deb" Recommends)"
  dpkg-deb -f "$deb" Maintainer | grep -Eq '^[^<]+ <[^@>]+@[^>]+>$' || fail "Maintainer: $(dpkg-deb -f "$deb" Maintainer)"
  dpkg-deb -f "$deb" Suggests | grep -q xfce4-screensaver && fail "Suggests names a package Debian does not have"
  dpkg-deb -f "$deb" Description | awk 'length > 79 { bad = 1 } END { exit bad }' ||
    fail "description lines of 80 columns or more"
  dpkg-deb -x "$deb" "$WORK/root" || fail "cannot unpack $deb"
  expect_layout "$WORK/root/usr" usr
  expect_desktop_files "$WORK/root/usr"
  expect_runs "$WORK/root/usr"
  expect_runs "$WORK/root/usr" "$hack_link"
  expect_hardened "$WORK/root/usr/libexec/gladewend/gladewend"
}

# Built with Debian's flags: fortified libc calls, read-only relocations bound at start.
expect_hardened() {
  readelf -d "$1" | grep -q 'BIND_NOW' || fail "the program is not linked with -z now"
  readelf -lW "$1" | grep -q 'GNU_RELRO' || fail "the program is not linked with -z relro"
  readelf -sW --dyn-syms "$1" | grep -q '__[a-z]*_chk@' || fail "the program calls no fortified libc function"
  readelf -sW --dyn-syms "$1" | grep -q '__stack_chk_fail@' || fail "the program has no stack protector"
}

"case_$1"
echo "PASS: $1"
