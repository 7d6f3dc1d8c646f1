#pragma once
// What is checked of a plate before any decoder sees it: the image type and size its header
// declares, against caps that bound the memory and time of decoding. No SDL here.
#include <cstdint>
#include <span>
#include <string>

namespace gladewend {

// A plate of 64 megapixels decodes to 256 MiB at 4 bytes a pixel and takes as much again while
// it is converted to the screen's format; that covers an 8K screen with room to zoom, and the
// largest camera photos, while staying far from what a desktop machine can hold.
inline constexpr std::uint32_t PLATE_MAX_SIDE = 16384;                 // pixels
inline constexpr std::uint64_t PLATE_MAX_PIXELS = 64ull * 1024 * 1024;  // pixels
// The whole file is read before decoding; a 64-megapixel photo is well under this as PNG or JPEG.
inline constexpr std::uint64_t PLATE_MAX_BYTES = 128ull * 1024 * 1024;

enum class PlateType { Png, Jpeg, Bmp, Gif, Webp };

struct PlateHeader {
  PlateType type;
  std::uint32_t w, h;  // pixels, as declared
};

// The header's type and size, or the reason it is refused (empty `why` means accepted).
struct PlateVerdict {
  PlateHeader header{};
  std::string why;
};

// Reads the declared size of a PNG, JPEG, BMP, GIF or WebP image from its first bytes (the
// whole file) and checks it against the caps. Anything else, or a size that cannot be read,
// is refused.
PlateVerdict check_plate_header(std::span<const std::uint8_t> bytes);

const char* plate_type_name(PlateType type);

}  // namespace gladewend
