#pragma once
// The photographs' format, decoded by libjpeg alone: its own reading of the header is the one
// the caps are checked on, the pixels come out in the screen's order, and a budget on the scans
// of a progressive file bounds the work. No SDL here.
#include <atomic>
#include <cstdint>
#include <span>

#include "pixel_buffer.h"

namespace gladewend {

// A progressive JPEG keeps every coefficient of the image until its last scan, and each scan
// may cost a pass over every block, so its work grows with scans × pixels where a baseline one
// grows with the pixels alone. At the caps even libjpeg's own script of 10 scans took 5.6 s
// (noise, release build) against 2.1 s for the same image baseline, so progressive files stop
// at half the caps, 32 megapixels (an 8K screen's 33.2 million pixels fit), with 10 scans
// there; smaller images may have more, up to 100, for the same work.
inline constexpr std::uint64_t JPEG_PROGRESSIVE_MAX_PIXELS = 32ull * 1024 * 1024;
inline constexpr std::uint64_t JPEG_SCAN_PIXELS = 10 * JPEG_PROGRESSIVE_MAX_PIXELS;  // scans × pixels
inline constexpr int JPEG_MIN_SCANS = 10, JPEG_MAX_SCANS = 100;

// The scans a progressive JPEG of w × h pixels may have.
int jpeg_scan_budget(std::uint64_t w, std::uint64_t h);

// Decodes the JPEG in `file`. Throws a Failure with the reason alone (no path) when it cannot be
// decoded, is over the plate caps or the scan budget. Gives up early, with empty pixels, once
// `cancel` is set.
PlatePixels decode_jpeg_plate(std::span<const std::uint8_t> file, PixelOrder order, const std::atomic<bool>& cancel);

}  // namespace gladewend
