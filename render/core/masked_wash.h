#pragma once
// The masked wash (wash.h), which lays the motes' glows: under a mask pixel of alpha m at an
// overall opacity o, every byte becomes round(e · glow + (1 − e) · byte) with e = m · o / 255².
// Brightening only where the glow is brighter: a faint ring never darkens by rounding.
#include <cstdint>

#include "pixels.h"

namespace gladewend {

struct WashMask {
  const std::uint8_t* alpha;  // size × size alphas, row by row
  int size;
};

// Washes under the mask with its top-left corner at (left, top) of the rectangle, clipped to it.
// `glow` is the color as one 4-byte pixel in the rectangle's format.
void apply_masked_wash(const PixelTarget& pixels, const WashMask& mask, int left, int top, std::uint32_t glow,
                       int opacity);

}  // namespace gladewend
