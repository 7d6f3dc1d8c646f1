#pragma once
// Which frames of a capture run are kept, and under which names.
#include <cstdint>
#include <map>
#include <optional>
#include <string>

namespace gladewend {

inline constexpr int CAPTURE_FPS = 60;  // frames per second of frame time

// Frames in a run of `seconds`: truncated toward zero; 0 or less renders nothing.
std::int64_t capture_frame_count(double seconds);

// Frame index -> file name. The end frame is the second-to-last one and takes over the name
// of a fixed frame that it meets.
std::map<std::int64_t, std::string> check_frames(std::int64_t total);

// Frames first..last, both included, counted from 0 at CAPTURE_FPS.
struct FrameRange {
  std::int64_t first, last;
  bool operator==(const FrameRange&) const = default;
};

// "FIRST-LAST": two runs of ASCII digits, FIRST not above LAST, each within 64 bits; nothing else.
std::optional<FrameRange> parse_frame_range(const std::string& text);

// The file name of frame `index` of a range: "frame_" and the index in at least six digits.
std::string range_frame_name(std::int64_t index);

// The name frame `index` is written under: with a range, its own name when the range holds it;
// without one, the check frame's name from `checks` (see check_frames). Nothing when it is not kept.
std::optional<std::string> kept_frame_name(const std::map<std::int64_t, std::string>& checks,
                                           const std::optional<FrameRange>& range, std::int64_t index);

}  // namespace gladewend
