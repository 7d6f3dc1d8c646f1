#pragma once
// A fast, lossless PNG encoder for check frames: 8-bit RGB, one filter for every row, DEFLATE
// by libdeflate. No SDL here.
#include <cstdint>
#include <vector>

namespace gladewend {

// A copy of one rendered frame: w × h pixels of 4 bytes, rows packed, with red, green and blue
// at these byte offsets within a pixel (the fourth byte is ignored).
struct FramePixels {
  std::vector<std::uint8_t> px;
  int w, h;
  int r, g, b;
};

// The whole PNG file. Throws std::bad_alloc when memory runs out.
std::vector<std::uint8_t> encode_png(const FramePixels& frame);

}  // namespace gladewend
