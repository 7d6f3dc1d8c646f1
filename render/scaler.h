#pragma once
// Smooth scaling of a rectangle of 32-bit pixels to an exact output size.
// (Interface fixed; implementation in scaler*.cpp.)
#include <cstddef>
#include <cstdint>

namespace gladewend {

// A rectangle of 4-byte pixels in memory: `data` points at its top-left pixel and
// `stride` is the distance in bytes between the starts of two rows, so a rectangle
// inside a larger image is described in place.
struct PixelRect {
  const std::uint8_t* data;
  int width, height;
  std::ptrdiff_t stride;
};

struct PixelTarget {
  std::uint8_t* data;
  int width, height;
  std::ptrdiff_t stride;
};

class SmoothScaler {
 public:
  // Each of the four bytes of a pixel is resampled on its own, so any 32-bit format works.
  void scale(const PixelRect& src, const PixelTarget& dst);
};

}  // namespace gladewend
