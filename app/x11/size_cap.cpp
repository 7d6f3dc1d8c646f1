#include "size_cap.h"

#include <algorithm>
#include <cmath>

namespace gladewend {

FramePlace frame_place(int window_w, int window_h) {
  double scale = std::min({1.0, double(FRAME_MAX_SIDE) / window_w, double(FRAME_MAX_SIDE) / window_h});
  const double pixels = double(window_w) * window_h * scale * scale;
  if (pixels > double(FRAME_MAX_PIXELS)) scale *= std::sqrt(double(FRAME_MAX_PIXELS) / pixels);
  // Truncated, so never above a cap; at least one pixel a side.
  const int w = std::max(1, std::min(window_w, static_cast<int>(window_w * scale)));
  const int h = std::max(1, std::min(window_h, static_cast<int>(window_h * scale)));
  return {(window_w - w) / 2, (window_h - h) / 2, w, h};
}

}  // namespace gladewend
