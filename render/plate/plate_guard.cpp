/*
 * Judges a plate in two separate steps: its kind from the leading bytes, then its size from
 * numbers the caller supplies. Both answer with a reason in words, where an empty string means
 * accepted, and neither throws.
 */
#include "plate_guard.h"

#include <cstring>
#include <optional>

namespace gladewend {

namespace {

using Bytes = std::span<const std::uint8_t>;

bool starts_with(Bytes b, const char* magic, std::size_t at = 0) {
  // The length comes from strlen, so a signature holding a zero byte would be cut short there.
  const std::size_t n = std::strlen(magic);
  return b.size() >= at + n && std::memcmp(b.data() + at, magic, n) == 0;
}

std::optional<PlateType> sniff(Bytes b) {
  if (starts_with(b, "\x89PNG\r\n\x1a\n")) return PlateType::Png;
  if (starts_with(b, "\xFF\xD8\xFF")) return PlateType::Jpeg;
  if (starts_with(b, "BM")) return PlateType::Bmp;
  if (starts_with(b, "GIF87a") || starts_with(b, "GIF89a")) return PlateType::Gif;
  // RIFF is a container for several formats; bytes 4 to 7 hold a length, so the name that tells
  // WebP apart starts at byte 8.
  if (starts_with(b, "RIFF") && starts_with(b, "WEBP", 8)) return PlateType::Webp;
  return std::nullopt;
}

}  // namespace

const char* plate_type_name(PlateType type) {
  switch (type) {
    case PlateType::Png: return "PNG";
    case PlateType::Jpeg: return "JPEG";
    case PlateType::Bmp: return "BMP";
    case PlateType::Gif: return "GIF";
    case PlateType::Webp: return "WebP";
  }
  return "?";
}

PlateVerdict check_plate_header(std::span<const std::uint8_t> bytes) {
  const auto type = sniff(bytes);
  // The type is a mere default here, equal to Png, so `why` has to be looked at before `type`.
  if (!type) return {{}, "not a PNG or JPEG image"};
  // Recognised only to say so plainly: these kinds are not decoded at all, so nothing in them
  // can reach a decoder that reads them differently or without a budget.
  if (*type != PlateType::Png && *type != PlateType::Jpeg)
    return {*type, std::string(plate_type_name(*type)) + " images are not accepted as plates; convert it to PNG or JPEG"};
  return {*type, ""};
}

std::string plate_size_refusal(PlateType type, std::uint64_t w, std::uint64_t h) {
  const std::string name = plate_type_name(type);
  if (w == 0 || h == 0) return name + " header without a readable image size";
  const std::string dims = std::to_string(w) + "x" + std::to_string(h);
  if (w > PLATE_MAX_SIDE || h > PLATE_MAX_SIDE)
    return name + " of " + dims + " pixels; at most " + std::to_string(PLATE_MAX_SIDE) + " pixels a side are accepted";
  // The side check above keeps this product at 2^28 or less, so it cannot wrap. 16384x4096 is
  // exactly 64 megapixels and passes; 16384x4097 is refused.
  if (w * h > PLATE_MAX_PIXELS)
    return name + " of " + dims + " pixels; at most " + std::to_string(PLATE_MAX_PIXELS / (1024 * 1024)) +
           " megapixels are accepted";
  return "";
}

}  // namespace gladewend
