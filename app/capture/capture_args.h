#pragma once
// The arguments of capture mode: the directory right after the option, then in any order a
// frame size such as 640x360, a duration in seconds and "--frames FIRST-LAST". Later ones win;
// others are ignored.
#include <cstddef>
#include <optional>
#include <string>
#include <vector>

#include "kept_frames.h"

namespace gladewend {

// What a capture does when its arguments leave something out.
inline constexpr const char* CAPTURE_DIR = "capture";
inline constexpr double CAPTURE_SECONDS = 14.0;
inline constexpr int CAPTURE_W = 1280, CAPTURE_H = 720;  // pixels

struct CaptureArgs {
  std::string out_dir = CAPTURE_DIR;
  double seconds = CAPTURE_SECONDS;
  int w = CAPTURE_W, h = CAPTURE_H;  // pixels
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
