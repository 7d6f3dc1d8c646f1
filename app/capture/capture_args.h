#pragma once
// The arguments of capture mode: the directory right after the option, then in any order a
// frame size such as 640x360, a duration in seconds and "--frames FIRST-LAST". Later ones win;
// others are ignored.
#include <cstddef>
#include <optional>
#include <string>
#include <vector>

#include "check_frames.h"

namespace gladewend {

struct CaptureArgs {
  std::string out_dir = "capture";
  double seconds = 14.0;
  int w = 1280, h = 720;  // pixels
  std::optional<FrameRange> frames{};  // every frame of this range instead of the check frames
  std::string frames_error{};          // the one-line complaint about a --frames that is no range
  bool operator==(const CaptureArgs&) const = default;
};

// `args` are the arguments after the program's name; `option_at` indexes the capture option.
CaptureArgs read_capture_args(const std::vector<std::string>& args, std::size_t option_at);

struct FrameSize {
  int w, h;
};

// "WxH" with ASCII digits on both sides of one lower-case x and no zero side; nothing else.
std::optional<FrameSize> parse_size(const std::string& text);

// A decimal real (sign, digits, optional point and fraction, optional exponent) whose frame
// count at 60 frames per second is finite and fits in 64 bits; nothing else.
std::optional<double> parse_duration(const std::string& text);

}  // namespace gladewend
