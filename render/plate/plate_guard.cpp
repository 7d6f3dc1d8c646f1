#include "plate_guard.h"

#include <algorithm>
#include <cstring>
#include <optional>

namespace gladewend {

namespace {

using Bytes = std::span<const std::uint8_t>;

std::uint32_t be16(Bytes b, std::size_t at) { return std::uint32_t{b[at]} << 8 | b[at + 1]; }
std::uint32_t le16(Bytes b, std::size_t at) { return std::uint32_t{b[at + 1]} << 8 | b[at]; }
std::uint32_t be32(Bytes b, std::size_t at) { return be16(b, at) << 16 | be16(b, at + 2); }
std::uint32_t le32(Bytes b, std::size_t at) { return le16(b, at + 2) << 16 | le16(b, at); }
std::uint32_t le24(Bytes b, std::size_t at) { return std::uint32_t{b[at + 2]} << 16 | le16(b, at); }

bool starts_with(Bytes b, const char* magic, std::size_t at = 0) {
  const std::size_t n = std::strlen(magic);
  return b.size() >= at + n && std::memcmp(b.data() + at, magic, n) == 0;
}

struct Size {
  std::uint32_t w, h;
};

std::optional<Size> png_size(Bytes b) {
  // Signature, then IHDR first of all chunks, 13 bytes long.
  if (b.size() < 8 + 8 + 13 || be32(b, 8) != 13 || !starts_with(b, "IHDR", 12)) return std::nullopt;
  return Size{be32(b, 16), be32(b, 20)};
}

// The first start-of-frame segment's size; markers without a length and fill bytes skipped.
std::optional<Size> jpeg_size(Bytes b) {
  std::size_t at = 2;
  while (at + 4 <= b.size()) {
    if (b[at] != 0xFF) return std::nullopt;
    const std::uint8_t marker = b[at + 1];
    if (marker == 0xFF) {
      ++at;
      continue;
    }
    if (marker == 0x01 || (marker >= 0xD0 && marker <= 0xD7)) {
      at += 2;
      continue;
    }
    if (marker == 0xD9 || marker == 0xDA) return std::nullopt;  // image data before any frame
    const std::uint32_t length = be16(b, at + 2);
    const bool frame = marker >= 0xC0 && marker <= 0xCF && marker != 0xC4 && marker != 0xC8 && marker != 0xCC;
    if (frame) {
      if (length < 7 || at + 9 > b.size()) return std::nullopt;
      // Height 0 means "given later, after the first scan": not readable up front.
      return Size{be16(b, at + 7), be16(b, at + 5)};
    }
    if (length < 2) return std::nullopt;
    at += 2 + length;
  }
  return std::nullopt;
}

std::optional<Size> bmp_size(Bytes b) {
  if (b.size() < 26) return std::nullopt;
  const std::uint32_t info = le32(b, 14);
  if (info == 12) return Size{le16(b, 18), le16(b, 20)};
  if (info < 40) return std::nullopt;
  const auto w = static_cast<std::int32_t>(le32(b, 18)), h = static_cast<std::int32_t>(le32(b, 22));
  if (w <= 0 || h == 0 || h == INT32_MIN) return std::nullopt;
  return Size{static_cast<std::uint32_t>(w), static_cast<std::uint32_t>(h < 0 ? -h : h)};
}

// The larger of the logical screen and the first image in it, which is what gets decoded.
std::optional<Size> gif_size(Bytes b) {
  if (b.size() < 13) return std::nullopt;
  Size s{le16(b, 6), le16(b, 8)};
  std::size_t at = 13;
  if (b[10] & 0x80) at += 3u << ((b[10] & 7) + 1);
  while (at < b.size()) {
    if (b[at] == 0x2C) {
      if (at + 9 > b.size()) return std::nullopt;
      return Size{std::max(s.w, le16(b, at + 5)), std::max(s.h, le16(b, at + 7))};
    }
    if (b[at] != 0x21 || at + 2 >= b.size()) return std::nullopt;
    at += 2;  // introducer and label, then sub-blocks up to an empty one
    while (at < b.size() && b[at] != 0) at += 1 + b[at];
    ++at;
  }
  return std::nullopt;
}

std::optional<Size> webp_size(Bytes b) {
  if (b.size() < 30) return std::nullopt;
  if (starts_with(b, "VP8X", 12)) return Size{le24(b, 24) + 1, le24(b, 27) + 1};
  if (starts_with(b, "VP8L", 12)) {
    if (b[20] != 0x2F) return std::nullopt;
    const std::uint32_t bits = le32(b, 21);
    return Size{(bits & 0x3FFF) + 1, ((bits >> 14) & 0x3FFF) + 1};
  }
  if (starts_with(b, "VP8 ", 12)) {
    if (b[23] != 0x9D || b[24] != 0x01 || b[25] != 0x2A) return std::nullopt;
    return Size{le16(b, 26) & 0x3FFF, le16(b, 28) & 0x3FFF};
  }
  return std::nullopt;
}

std::optional<PlateType> sniff(Bytes b) {
  if (starts_with(b, "\x89PNG\r\n\x1a\n")) return PlateType::Png;
  if (starts_with(b, "\xFF\xD8\xFF")) return PlateType::Jpeg;
  if (starts_with(b, "BM")) return PlateType::Bmp;
  if (starts_with(b, "GIF87a") || starts_with(b, "GIF89a")) return PlateType::Gif;
  if (starts_with(b, "RIFF") && starts_with(b, "WEBP", 8)) return PlateType::Webp;
  return std::nullopt;
}

std::optional<Size> declared_size(PlateType type, Bytes b) {
  switch (type) {
    case PlateType::Png: return png_size(b);
    case PlateType::Jpeg: return jpeg_size(b);
    case PlateType::Bmp: return bmp_size(b);
    case PlateType::Gif: return gif_size(b);
    case PlateType::Webp: return webp_size(b);
  }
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
  if (!type) return {{}, "not a PNG, JPEG, BMP, GIF or WebP image"};
  const auto size = declared_size(*type, bytes);
  const std::string name = plate_type_name(*type);
  if (!size || size->w == 0 || size->h == 0) return {{}, name + " header without a readable image size"};
  const PlateHeader header{*type, size->w, size->h};
  const std::string dims = std::to_string(size->w) + "x" + std::to_string(size->h);
  if (size->w > PLATE_MAX_SIDE || size->h > PLATE_MAX_SIDE)
    return {header, name + " of " + dims + " pixels; at most " + std::to_string(PLATE_MAX_SIDE) +
                        " pixels a side are accepted"};
  if (std::uint64_t{size->w} * size->h > PLATE_MAX_PIXELS)
    return {header, name + " of " + dims + " pixels; at most " + std::to_string(PLATE_MAX_PIXELS / (1024 * 1024)) +
                        " megapixels are accepted"};
  return {header, ""};
}

}  // namespace gladewend
