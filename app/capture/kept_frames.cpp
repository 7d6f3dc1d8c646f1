/*
 * Decides which frame indices of a run are kept and names their files. Fixed times become a map
 * from index to name, while a range given as text is parsed into two bounds. The lookup by index
 * ignores the map once a range is present.
 */
#include "kept_frames.h"

#include <cmath>
#include <cstdio>
#include <utility>

namespace gladewend {

std::int64_t capture_frame_count(double seconds) {
  return static_cast<std::int64_t>(std::trunc(seconds * CAPTURE_FPS));
}

std::map<std::int64_t, std::string> check_frames(std::int64_t total) {
  const std::pair<double, const char*> fixed[] = {
      {2.5, "frame_2.5s.png"}, {5.0, "frame_5.0s.png"}, {5.5, "frame_5.5s.png"}, {9.5, "frame_9.5s.png"}};
  std::map<std::int64_t, std::string> checks;
  for (const auto& [time, name] : fixed) checks[static_cast<std::int64_t>(CAPTURE_FPS * time)] = name;
  // Assigned after the loop so that the end frame wins a shared index: a total of 302 gives 300,
  // replacing frame_5.0s.png.
  checks[total - 2] = "frame_end.png";
  return checks;
}

namespace {

// A non-empty run of ASCII digits within 64 bits.
std::optional<std::int64_t> frame_number(const std::string& digits) {
  if (digits.empty()) return std::nullopt;
  std::int64_t value = 0;
  for (char c : digits) {
    if (c < '0' || c > '9') return std::nullopt;
    // Tested before multiplying, because signed overflow is undefined: after 922337203685477580 a
    // 7 still fits, an 8 is refused.
    if (value > (INT64_MAX - (c - '0')) / 10) return std::nullopt;
    value = value * 10 + (c - '0');
  }
  return value;
}

}  // namespace

std::optional<FrameRange> parse_frame_range(const std::string& text) {
  const std::size_t dash = text.find('-');
  if (dash == std::string::npos) return std::nullopt;
  const auto first = frame_number(text.substr(0, dash));
  const auto last = frame_number(text.substr(dash + 1));  // a second dash is not a digit
  if (!first || !last || *first > *last) return std::nullopt;
  return FrameRange{*first, *last};
}

std::optional<std::string> kept_frame_name(const std::map<std::int64_t, std::string>& checks,
                                           const std::optional<FrameRange>& range, std::int64_t index) {
  if (range) {
    if (index < range->first || index > range->last) return std::nullopt;
    return range_frame_name(index);
  }
  const auto check = checks.find(index);
  if (check == checks.end()) return std::nullopt;
  return check->second;
}

std::string range_frame_name(std::int64_t index) {
  // Even the lowest 64-bit index needs only 6 + 20 + 4 characters and the terminator, 31 bytes.
  char name[40];
  std::snprintf(name, sizeof name, "frame_%06lld.png", static_cast<long long>(index));
  return name;
}

}  // namespace gladewend
