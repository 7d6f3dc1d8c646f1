#pragma once
// The photographs' format, decoded by libjpeg alone: its own reading of the header is the one
// the caps are checked on, the pixels come out in the screen's order, and a budget on the scans
// of a progressive file bounds the work. No SDL here.
#include <atomic>
#include <cstdint>
#include <span>

#include "pixel_buffer.h"

namespace gladewend {

// More scans than any encoder writes (libjpeg's own progressive script has 10, the most
// thorough optimisers a few dozen); each scan may cost a pass over every block of the image.
inline constexpr int JPEG_MAX_SCANS = 64;

// Decodes the JPEG in `file`. Throws a Failure with the reason alone (no path) when it cannot be
// decoded, is over the plate caps or the scan budget. Gives up early, with empty pixels, once
// `cancel` is set.
PlatePixels decode_jpeg_plate(std::span<const std::uint8_t> file, PixelOrder order, const std::atomic<bool>& cancel);

}  // namespace gladewend
