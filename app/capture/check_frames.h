#pragma once
// Which frames of a capture run are kept, and under which names.
#include <cstdint>
#include <map>
#include <string>

namespace gladewend {

inline constexpr int CAPTURE_FPS = 60;  // frames per second of frame time

// Frames in a run of `seconds`: truncated toward zero; 0 or less renders nothing.
std::int64_t capture_frame_count(double seconds);

// Frame index -> file name. The end frame is the second-to-last one and takes over the name
// of a fixed frame that it meets.
std::map<std::int64_t, std::string> check_frames(std::int64_t total);

}  // namespace gladewend
