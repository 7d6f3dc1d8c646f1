#!/usr/bin/env bash
# The package list for building and running (script/packages/build.txt) must be enough to
# configure and build the program on a machine without the test packages: script/run installs
# only that list. Configures and builds the Release program in the test's folder, the build under
# strace, and checks that every file of a Debian package that the build opened or ran belongs to
# a package the list brings in (with its dependencies) or to a minimal Debian system. Configuring
# is not traced: CMake's modules probe for optional parts (FindX11 for fontconfig and freetype)
# that the build does without; what it does need, the compiler and the linker then open.
# SDL2's development files come the way script/bootstrap gets them where libsdl2-dev is not
# installed: unpacked by script/sdl2-dev, here into the test's folder, and named to CMake so they
# serve even though the test machine has libsdl2-dev (which the build list does not bring in).
# Usage: packages_e2e.sh CASE      (SOURCE_DIR is the source tree)
source "$(dirname "$0")/lib.sh"
export LC_ALL=C  # one sort order for comm

# The packages of script/packages/NAME.txt.
list() { sed 's/#.*//' "$SOURCE_DIR/script/packages/$1.txt" | xargs; }

# Every package the named ones bring in, their dependencies and every alternative counted.
closure() {
  # shellcheck disable=SC2046
  apt-cache depends --recurse --no-recommends --no-suggests --no-conflicts --no-breaks --no-replaces \
    --no-enhances "$@" | sed -n 's/^ *\(|\?[A-Za-z]*Depends: \)\?<\?\([^ <>:]*\).*/\2/p' | sort -u
}

# The packages whose files the build opened or ran, one a line.
packages_used() {
  local trace=$1
  # Opens and runs that succeeded, of absolute paths outside the source tree and the test's folder.
  # Left out: configuration in /etc (the linker reads every ld.so.conf.d file) and the linker's
  # plugins, which it loads whether a link needs them or not.
  # Paths are taken without their ".." (the linker opens its plugins through the compiler's folder).
  # Shared libraries that the dynamic loader maps into a tool (opened close-on-exec) come with the
  # tool, or with a linker plugin; the ones a link reads are opened without that flag.
  grep -hoE '(open(at)?|execve)\(([A-Z_]+, )?"/[^"]*"[^=]*= [0-9]' "$trace".* |
    grep -vE '\.so[.0-9]*", O_RDONLY\|O_CLOEXEC\)' |
    sed -E 's/^[a-z]+\(([A-Z_]+, )?"([^"]*)".*/\2/' | sort -u | xargs -d '\n' realpath -sm |
    grep -vE "^(/proc|/sys|/dev|/tmp|/etc|/usr/lib/bfd-plugins|$SOURCE_DIR|$WORK)(/|$)" |
    # Files only: a directory such as /usr/include belongs to every package with files in it.
    while IFS= read -r f; do [ -f "$f" ] && echo "$f"; done >"$WORK/files"
  # Packages own paths as they ship them; with /usr merged, a file opened as /usr/lib/… may be
  # shipped as /lib/…, and a link's target may be another package's, so all are asked for.
  { cat "$WORK/files"; sed -nE 's#^/usr/(lib|bin|sbin)/#/\1/#p' "$WORK/files"
    xargs -d '\n' realpath -qe <"$WORK/files"; } |
    sort -u | xargs -d '\n' dpkg-query -S 2>/dev/null | grep -v '^diversion by ' |
    sed 's/: .*//' | tr ',' '\n' | sed 's/^ *//; s/:[a-z0-9]*$//' | sort -u
}

case_build_set_builds_the_program() {
  command -v strace >/dev/null || fail "strace is missing (script/packages/test.txt)"
  local build=$WORK/build
  "$SOURCE_DIR/script/sdl2-dev" "$WORK/sdl2-dev" 2>"$WORK/sdl2-dev.log" ||
    fail "unpacking SDL2's development files: $(tail -n3 "$WORK/sdl2-dev.log")"
  cmake -S "$SOURCE_DIR" -B "$build" -DCMAKE_BUILD_TYPE=Release -DGLADEWEND_SDL2_DEV="$WORK/sdl2-dev" \
    >"$WORK/build.log" 2>&1 || fail "configuring: $(tail -n5 "$WORK/build.log")"
  grep -q "SDL2: development files unpacked in $WORK/sdl2-dev" "$WORK/build.log" ||
    fail "the configure did not take SDL2 from the unpacked files: $(grep -i sdl2 "$WORK/build.log")"
  strace -f -qq -ff -e trace=open,openat,execve -o "$WORK/trace" \
    cmake --build "$build" -j 2 --target gladewend >>"$WORK/build.log" 2>&1 || fail "building: $(tail -n5 "$WORK/build.log")"
  [ -x "$build/gladewend" ] && [ -f "$build/plate.png" ] || fail "the build made no program with its plate"

  closure $(list build) >"$WORK/allowed"
  # What debootstrap's minimal variant installs: the essential and required packages.
  dpkg-query -W -f='${Package} ${Essential} ${Priority}\n' | awk '$2 == "yes" || $3 == "required" { print $1 }' >>"$WORK/allowed"
  packages_used "$WORK/trace" >"$WORK/used"
  [ -s "$WORK/used" ] || fail "the trace names no package's file"
  local beyond
  beyond=$(sort -u "$WORK/allowed" | comm -13 - "$WORK/used" | xargs)
  mkdir -p "$SHOTS_DIR" && cp "$WORK/used" "$SHOTS_DIR/packages_used_by_the_build.txt"
  [ -z "$beyond" ] || fail "building needs packages that script/packages/build.txt does not bring in: $beyond"
  echo "the build used $(wc -l <"$WORK/used") packages, all brought in by the build list"
}

"case_$1"
echo "PASS: $1"
