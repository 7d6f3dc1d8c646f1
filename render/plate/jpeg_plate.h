#pragma once
// The photographs' format, decoded by libjpeg alone: its own reading of the header is the one
// the caps are checked on, the pixels come out in the screen's order, and a budget on the scans
// of a progressive file bounds the work. No SDL here.
#include <atomic>
#include <cstdint>
#include <span>

#include "pixel_buffer.h"

namespace gladewend {

// Each scan of a progressive JPEG may cost a pass over every block of the image, so the scans
// allowed shrink as the image grows: the work of 16 scans over a plate at the caps, but never
// fewer than 16 (libjpeg's own progressive script has 10) nor more than 100.
inline constexpr std::uint64_t JPEG_SCAN_PIXELS = 16ull * 64 * 1024 * 1024;  // scans × pixels
inline constexpr int JPEG_MIN_SCANS = 16, JPEG_MAX_SCANS = 100;

// The scans a progressive JPEG of w × h pixels may have.
int jpeg_scan_budget(std::uint64_t w, std::uint64_t h);

// Decodes the JPEG in `file`. Throws a Failure with the reason alone (no path) when it cannot be
// decoded, is over the plate caps or the scan budget. Gives up early, with empty pixels, once
// `cancel` is set.
PlatePixels decode_jpeg_plate(std::span<const std::uint8_t> file, PixelOrder order, const std::atomic<bool>& cancel);

}  // namespace gladewend
