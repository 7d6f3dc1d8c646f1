#pragma once
// Washing a rectangle of 32-bit pixels toward one colour: every byte becomes
// round((a · veil + (255 − a) · byte) / 255), which is within 1/2 of the exact blend.
#include <cstddef>
#include <cstdint>

namespace gladewend {

// `veil` is the colour as one 4-byte pixel in the rectangle's own format; `alpha` is 0..255.
void blend_toward(std::uint8_t* data, int width, int height, std::ptrdiff_t stride, std::uint32_t veil,
                  int alpha);

}  // namespace gladewend
