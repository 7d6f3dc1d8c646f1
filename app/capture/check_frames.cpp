/*
 * Turns seconds into a frame count and picks the frames to keep, by index.
 */
#include "check_frames.h"

#include <cmath>
#include <utility>

namespace gladewend {

std::int64_t capture_frame_count(double seconds) {
  return static_cast<std::int64_t>(std::trunc(seconds * CAPTURE_FPS));
}

std::map<std::int64_t, std::string> check_frames(std::int64_t total) {
  const std::pair<double, const char*> fixed[] = {
      {2.5, "frame_2.5s.png"}, {5.0, "frame_5.0s.png"}, {5.5, "frame_5.5s.png"}, {9.5, "frame_9.5s.png"}};
  std::map<std::int64_t, std::string> shots;
  // 2.5 s is frame 150, 9.5 s frame 570.
  for (const auto& [time, name] : fixed) shots[static_cast<std::int64_t>(CAPTURE_FPS * time)] = name;
  // A total of 840 gives 838; 332 gives 330, replacing frame_5.5s.png.
  shots[total - 2] = "frame_end.png";
  return shots;
}

}  // namespace gladewend
