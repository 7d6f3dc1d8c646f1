#!/usr/bin/env bash
# The saver's first frame against a common decoder's bare decode of the same plate: starts an
# Xvfb of its own (1920x1080, 24 bits, black root) and runs build-bench/first_frame on it (made
# by script/bench), then build-bench/first_frame_steps, where the time to the first frame goes
# step by step. Environment: GLADEWEND (the program, default build-bench/gladewend),
# FIRST_FRAME_RUNS (default 9).
set -euo pipefail
cd "$(dirname "$0")/.."
prog=${GLADEWEND:-build-bench/gladewend}
[ -x "$prog" ] && [ -x build-bench/first_frame ] && [ -x build-bench/first_frame_steps ] ||
  { echo "first_frame: build it with script/bench (or cmake --build --preset bench)" >&2; exit 1; }
source tests/e2e/xvfb.sh
work=$(mktemp -d)
XVFB_PID=""
trap '[ -n "$XVFB_PID" ] && kill "$XVFB_PID" 2>/dev/null; rm -rf "$work"' EXIT
xvfb_start 1920x1080x24 "$work" -br || { echo "first_frame: Xvfb did not start: $(cat "$work/xvfb.log")" >&2; exit 1; }
build-bench/first_frame "$prog" "$(dirname "$prog")/plate.png" "${FIRST_FRAME_RUNS:-9}"
env -u DBUS_SESSION_BUS_ADDRESS build-bench/first_frame_steps "$prog" "$(dirname "$prog")/plate.png" "${FIRST_FRAME_RUNS:-9}"
