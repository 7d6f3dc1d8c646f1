#include "capture_args.h"

#include <cctype>
#include <cmath>
#include <cstdlib>
#include <limits>

#include "kept_frames.h"

namespace gladewend {

namespace {

bool is_digit(char c) { return c >= '0' && c <= '9'; }

// A non-empty run of ASCII digits as a positive int, or nothing when it is 0 or too large.
std::optional<int> positive_int(const std::string& digits) {
  if (digits.empty()) return std::nullopt;
  long long value = 0;
  for (char c : digits) {
    if (!is_digit(c)) return std::nullopt;
    value = value * 10 + (c - '0');
    if (value > std::numeric_limits<int>::max()) return std::nullopt;
  }
  if (value == 0) return std::nullopt;
  return static_cast<int>(value);
}

// Advances `i` over digits and returns how many there were.
std::size_t skip_digits(const std::string& s, std::size_t& i) {
  std::size_t start = i;
  while (i < s.size() && is_digit(s[i])) ++i;
  return i - start;
}

bool is_decimal_real(const std::string& s) {
  std::size_t i = 0;
  if (i < s.size() && (s[i] == '+' || s[i] == '-')) ++i;
  std::size_t mantissa = skip_digits(s, i);
  if (i < s.size() && s[i] == '.') {
    ++i;
    mantissa += skip_digits(s, i);
  }
  if (mantissa == 0) return false;
  if (i < s.size() && (s[i] == 'e' || s[i] == 'E')) {
    ++i;
    if (i < s.size() && (s[i] == '+' || s[i] == '-')) ++i;
    if (skip_digits(s, i) == 0) return false;
  }
  return i == s.size();
}

}  // namespace

std::optional<FrameSize> parse_size(const std::string& text) {
  const std::size_t x = text.find('x');
  if (x == std::string::npos) return std::nullopt;
  auto w = positive_int(text.substr(0, x));
  auto h = positive_int(text.substr(x + 1));  // a second x makes this run not all digits
  if (!w || !h) return std::nullopt;
  return FrameSize{*w, *h};
}

std::optional<double> parse_duration(const std::string& text) {
  if (!is_decimal_real(text)) return std::nullopt;
  const double seconds = std::strtod(text.c_str(), nullptr);
  // 2^63 frames at CAPTURE_FPS: beyond it the frame count has no 64-bit value.
  constexpr double frame_limit = 9223372036854775807.0;
  if (!std::isfinite(seconds) || std::fabs(std::trunc(seconds * CAPTURE_FPS)) >= frame_limit) return std::nullopt;
  return seconds;
}

namespace {

bool is_frames_option(const std::string& arg) {
  std::string lowered = arg;
  for (char& ch : lowered) ch = static_cast<char>(std::tolower(static_cast<unsigned char>(ch)));
  return lowered == "--frames";
}

// Reads the value of the --frames option at `i` into `c`, leaving `i` on the last argument used.
void read_frames(const std::vector<std::string>& args, std::size_t& i, CaptureArgs& c) {
  c.frames.reset();
  c.frames_error.clear();
  if (i + 1 >= args.size()) {
    c.frames_error = "--frames needs a frame range such as 2280-2880";
    return;
  }
  const std::string& value = args[++i];
  if (auto range = parse_frame_range(value)) {
    c.frames = range;
  } else {
    c.frames_error = "bad frame range '" + value +
                     "' for --frames (expected FIRST-LAST, frame numbers from 0 at 60 a second, FIRST not above LAST)";
  }
}

}  // namespace

CaptureArgs read_capture_args(const std::vector<std::string>& args, std::size_t option_at) {
  CaptureArgs c;
  std::size_t i = option_at + 1;
  if (i < args.size()) c.out_dir = args[i++];
  for (; i < args.size(); ++i) {
    if (is_frames_option(args[i])) {
      read_frames(args, i, c);
    } else if (auto size = parse_size(args[i])) {
      c.w = size->w;
      c.h = size->h;
    } else if (auto seconds = parse_duration(args[i])) {
      c.seconds = *seconds;
    }
  }
  return c;
}

}  // namespace gladewend
