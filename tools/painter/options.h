#pragma once
// The painter's command line.
#include <cstdint>
#include <string>
#include <vector>

#include "painter.h"

namespace painter {

struct Options {
  std::string output = "plate.png";
  int width = 2400;   // pixels; 4:3 like the shipped plate
  int height = 1800;  // pixels
  uint64_t seed = 583;
  bool help = false;
  int icon = 0;       // pixels; non-zero: write the desktop icon of this size instead of the plate
  std::string from;   // plate to cut the icon from; empty: paint it
  Stage stage = Stage::PLATE;  // how far to paint: the base scene alone, or the finished plate
  bool painting_set = false;  // --size, --seed or --stage given, which only painting uses
};

struct ParsedOptions {
  Options options;
  std::string error;  // empty when the command line was understood
};

ParsedOptions parse_options(const std::vector<std::string>& args);
std::string usage();

}  // namespace painter
