#pragma once
// What is checked of a plate before any decoder sees it: the file, and the kind of image its
// first bytes announce; and the caps on the size that bound the memory and time of decoding,
// which each decoder applies to its own reading of the header. No SDL here.
#include <cstdint>
#include <span>
#include <string>

namespace gladewend {

// A plate of 64 megapixels decodes to 256 MiB at 4 bytes a pixel, straight in the screen's
// format; that covers an 8K screen with room to zoom, and the
// largest camera photos, while staying far from what a desktop machine can hold.
inline constexpr std::uint32_t PLATE_MAX_SIDE = 16384;                 // pixels
inline constexpr std::uint64_t PLATE_MAX_PIXELS = 64ull * 1024 * 1024;  // pixels
// The whole file is read before decoding; a 64-megapixel photo is well under this as PNG or JPEG.
inline constexpr std::uint64_t PLATE_MAX_BYTES = 128ull * 1024 * 1024;

enum class PlateType { Png, Jpeg, Bmp, Gif, Webp };

// The kind of image the first bytes announce, or the reason it is not taken as a plate (empty
// `why` means it is one of the kinds that are decoded: PNG and JPEG). Only the signature is
// read here: each kind's size is checked on its own decoder's reading of its header.
struct PlateVerdict {
  PlateType type{};
  std::string why;
};
PlateVerdict check_plate_header(std::span<const std::uint8_t> bytes);

// Why a plate of `type` declaring w × h pixels is refused, or "" when it is within the caps.
// Called by every decoder on its own reading of the size, before any pixel buffer exists.
std::string plate_size_refusal(PlateType type, std::uint64_t w, std::uint64_t h);

const char* plate_type_name(PlateType type);

}  // namespace gladewend
