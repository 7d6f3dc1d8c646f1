#pragma once
// The wash: every byte of 32-bit pixels moved toward one color by an opacity (0..255),
// byte b of channel c becoming round((opacity · color[c] + (255 − opacity) · b) / 255), within 1/2
// of the exact blend. The sun veil is a wash of the whole frame; the motes' glows are its masked
// form (apply_masked_wash), where a per-pixel alpha scales the opacity.
#include <cstdint>

#include "pixels.h"

namespace gladewend {

// A wash as the scaler applies it while it writes the output rows, so that a washed frame costs
// no second pass.
struct Wash {
  std::uint8_t color[4];  // one pixel's bytes in the rectangles' own byte order
  int opacity;            // 0 (no wash) .. 255
};

// Washes the rectangle in place. `color` is one 4-byte pixel in the rectangle's own format.
void apply_wash(const PixelTarget& pixels, std::uint32_t color, int opacity);

}  // namespace gladewend
