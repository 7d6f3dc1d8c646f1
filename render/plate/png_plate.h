#pragma once
// The plate's own format, decoded in one pass: the chunks walked once (critical ones checked
// against their CRCs, ancillary ones skipped unread), the image data inflated whole by
// libdeflate, the row filters undone in place and each row written straight into the screen's
// pixel format. Colors are taken as stored: no gamma or color profile is applied, alpha and
// transparency are dropped, 16-bit samples are rounded to 8 bits. No SDL here.
#include <atomic>
#include <cstdint>
#include <span>
#include <string>

#include "pixel_buffer.h"

namespace gladewend {

struct PngHeader {
  std::uint32_t w, h;     // pixels
  int depth;              // bits per sample
  int color;             // PNG color type: 0 grey, 2 RGB, 3 palette, 4 grey + alpha, 6 RGBA
  bool interlaced;        // Adam7
};

// The header of a PNG file, or the reason it is not one that can be decoded (empty `why`).
struct PngHeaderRead {
  PngHeader header{};
  std::string why;
};
PngHeaderRead read_png_header(std::span<const std::uint8_t> file);

// Decodes the PNG in `file`, whose contents it reuses as scratch (the image data is gathered in
// place). Throws a Failure with the reason alone (no path) when the file cannot be decoded, or
// when its size is over the plate caps. Gives up early, with empty pixels, once `cancel` is set.
PlatePixels decode_png_plate(std::span<std::uint8_t> file, PixelOrder order, const std::atomic<bool>& cancel);

}  // namespace gladewend
