#pragma once
// Reading the command line. Options match whole arguments regardless of case; anything
// unrecognised is ignored, never rejected.
#include <string>
#include <vector>

#include "capture_args.h"

namespace gladewend {

enum class Mode { Saver, Version, Capture };

struct Options {
  Mode mode = Mode::Saver;
  bool windowed = false;
  CaptureArgs capture;  // meaningful with Mode::Capture
};

// `args` are the arguments after the program's name.
Options read_options(const std::vector<std::string>& args);

}  // namespace gladewend
