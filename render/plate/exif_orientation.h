#pragma once
// A photograph's EXIF orientation: how the camera held the picture it stored, read from the
// JPEG's APP1 segment and undone on the decoded pixels, so that a phone's portrait photo stands
// upright. No SDL here.
#include <cstddef>
#include <cstdint>
#include <span>

#include "pixel_buffer.h"

namespace gladewend {

// The orientation (1 to 8, as EXIF numbers them; 1 is upright) that an APP1 segment's data
// (from "Exif\0\0" on) declares in its first image directory; 1 when it declares none, holds
// another value, or cannot be read.
int exif_orientation(std::span<const std::uint8_t> app1);

// Whether the orientation stands the stored picture on its side: the shown one is h × w.
inline bool swaps_sides(int orientation) { return orientation >= 5 && orientation <= 8; }

// Writes the upright picture of the stored w × h pixels `src` into `dst` (h × w when the
// orientation swaps the sides); pitches in pixels. `dst` must not overlap `src`.
void orient_pixels(const std::uint32_t* src, int w, int h, std::size_t src_pitch, int orientation,
                   std::uint32_t* dst, std::size_t dst_pitch);

// The plate upright: `px` itself for orientation 1, else the pixels turned into new memory (a
// Failure when there is none).
PlatePixels orient_plate(PlatePixels px, int orientation);

}  // namespace gladewend
