/*
 * Blends one color into a pixel rectangle through a square alpha mask, byte by byte in integers.
 */
#include "masked_wash.h"

#include <algorithm>
#include <cstring>

namespace gladewend {

void apply_masked_wash(const PixelTarget& pixels, const WashMask& mask, int left, int top, std::uint32_t glow,
                       int opacity) {
  const auto [data, width, height, stride] = pixels;
  constexpr std::uint32_t FULL = 255 * 255;  // e is kept in units of 1/255²
  std::uint8_t g[4];
  std::memcpy(g, &glow, 4);
  const int x0 = std::max(0, left), x1 = std::min(width, left + mask.size);
  const int y0 = std::max(0, top), y1 = std::min(height, top + mask.size);
  for (int y = y0; y < y1; ++y) {
    std::uint8_t* px = data + y * stride;
    // Offset by left so that x indexes it directly: with left = -3, x = 0 reads mask column 3.
    const std::uint8_t* m = mask.alpha + (y - top) * mask.size - left;
    for (int x = x0; x < x1; ++x) {
      const std::uint32_t e = m[x] * static_cast<std::uint32_t>(opacity);
      if (e == 0) continue;
      for (int c = 0; c < 4; ++c) {
        std::uint8_t& b = px[x * 4 + c];
        // Half of FULL rounds to nearest, so a byte equal to the glow's stays unchanged; with
        // opacity at most 255 the sum fits 32 bits.
        b = static_cast<std::uint8_t>((e * g[c] + (FULL - e) * b + FULL / 2) / FULL);
      }
    }
  }
}

}  // namespace gladewend
