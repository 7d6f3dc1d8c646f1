#pragma once
// Reading the command line. Options match whole arguments regardless of case; anything
// unrecognised is ignored. A command line that cannot be used (a known option in a form it does
// not take, a value missing or wrong) is refused with one line, `error`, which the entry ends
// the program with, status 2.
//
// When several options stand together exactly one thing runs, the first of:
//   --capture   capture mode (it reads the arguments after it as typed)
//   --version   the version line
//   --help, -h  the usage text
//   -window-id, --window-id, -root, --root   hack mode for a screen-saver daemon
//   --idle MINUTES   the idle mode: the saver started each time the session is idle that long
//   otherwise   the saver, in a window with --windowed or -window
// The version line and the usage text start no graphics, so asking for them is always safe;
// the hack options come after them because a daemon never passes either.
//
// Beside the mode, wherever they stand: --plate FILE (or -plate FILE), the painting; and the
// options every hack of the daemons takes: -delay MICROSECONDS, -fps, and -install, -visual ID
// and -mono, which are accepted and change nothing. Their values are never taken for anything
// else (capture's folder among them).
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "capture_args.h"
#include "hack_target.h"
#include "ride_settings.h"

namespace gladewend {

enum class Mode { Saver, Version, Help, Hack, Capture, Idle };

struct Options {
  Mode mode = Mode::Saver;
  bool windowed = false;
  CaptureArgs capture;  // meaningful with Mode::Capture
  HackArgs hack;        // meaningful with Mode::Hack
  std::optional<std::string> idle_minutes;  // with Mode::Idle: the argument after --idle, as typed
  std::uint32_t idle_ms = 0;                // with Mode::Idle and no error: that time, read
  // With Mode::Idle: the arguments as typed without --idle and its time, for each ride it
  // starts (--plate, -delay, -fps keep their meaning there).
  std::vector<std::string> idle_ride_args;
  std::optional<std::string> plate;  // the painting's file, as typed after --plate
  RideSettings ride;                 // the pace and the readout of the shown modes
  std::string error;  // the one line that refuses the command line (status 2); empty when it can be used
};

// `args` are the arguments after the program's name.
Options read_options(const std::vector<std::string>& args);

}  // namespace gladewend
