#pragma once
// A rectangle of 4-byte pixels in memory: `data` points at its top-left pixel and `stride` is
// the distance in bytes between the starts of two rows, so a rectangle inside a larger image is
// described in place. Read (PixelRect) or written (PixelTarget), it is the same description.
#include <cstddef>
#include <cstdint>

namespace gladewend {

template <class Byte>
struct Pixels {
  Byte* data;
  int width, height;
  std::ptrdiff_t stride;
};

using PixelRect = Pixels<const std::uint8_t>;
using PixelTarget = Pixels<std::uint8_t>;

}  // namespace gladewend
