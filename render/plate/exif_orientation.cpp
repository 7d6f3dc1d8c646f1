#include "exif_orientation.h"

#include <algorithm>
#include <cstring>

namespace gladewend {

namespace {

constexpr std::uint16_t ORIENTATION_TAG = 0x0112;
constexpr std::uint16_t SHORT_TYPE = 3;
constexpr std::size_t TIFF_AT = 6;  // after "Exif\0\0"

// Reads the TIFF data's integers in the byte order its header names.
struct Tiff {
  std::span<const std::uint8_t> d;
  bool big;
  bool has(std::size_t at, std::size_t n) const { return at <= d.size() && n <= d.size() - at; }
  std::uint32_t u16(std::size_t at) const {
    return big ? std::uint32_t(d[at]) << 8 | d[at + 1] : std::uint32_t(d[at + 1]) << 8 | d[at];
  }
  std::uint32_t u32(std::size_t at) const {
    return big ? u16(at) << 16 | u16(at + 2) : u16(at + 2) << 16 | u16(at);
  }
};

// Where the display pixel (x, y) of a W × H upright picture comes from in the stored w × h one:
// sx = ax·x + bx·y + cx, sy = ay·x + by·y + cy.
struct Map {
  int ax, bx, cx, ay, by, cy;
};

Map map_for(int orientation, int w, int h) {
  switch (orientation) {
    case 2: return {-1, 0, w - 1, 0, 1, 0};       // mirrored left to right
    case 3: return {-1, 0, w - 1, 0, -1, h - 1};  // turned half round
    case 4: return {1, 0, 0, 0, -1, h - 1};       // mirrored top to bottom
    case 5: return {0, 1, 0, 1, 0, 0};            // mirrored along the main diagonal
    case 6: return {0, 1, 0, -1, 0, h - 1};       // stored a quarter turn anticlockwise
    case 7: return {0, -1, w - 1, -1, 0, h - 1};  // mirrored along the other diagonal
    case 8: return {0, -1, w - 1, 1, 0, 0};       // stored a quarter turn clockwise
    default: return {1, 0, 0, 0, 1, 0};
  }
}

}  // namespace

int exif_orientation(std::span<const std::uint8_t> app1) {
  static constexpr std::uint8_t SIGNATURE[TIFF_AT] = {'E', 'x', 'i', 'f', 0, 0};
  if (app1.size() < TIFF_AT + 8 || std::memcmp(app1.data(), SIGNATURE, TIFF_AT) != 0) return 1;
  const std::span<const std::uint8_t> d = app1.subspan(TIFF_AT);
  const bool big = d[0] == 'M' && d[1] == 'M';
  if (!big && !(d[0] == 'I' && d[1] == 'I')) return 1;
  const Tiff t{d, big};
  if (t.u16(2) != 42) return 1;
  const std::uint32_t ifd = t.u32(4);
  if (!t.has(ifd, 2)) return 1;
  const std::uint32_t entries = t.u16(ifd);
  for (std::uint32_t i = 0; i < entries; ++i) {
    const std::size_t at = ifd + 2 + std::size_t(i) * 12;
    if (!t.has(at, 12)) return 1;
    if (t.u16(at) != ORIENTATION_TAG) continue;
    if (t.u16(at + 2) != SHORT_TYPE || t.u32(at + 4) != 1) return 1;
    const std::uint32_t value = t.u16(at + 8);  // a lone SHORT sits at the start of the value field
    return value >= 1 && value <= 8 ? int(value) : 1;
  }
  return 1;
}

void orient_pixels(const std::uint32_t* src, int w, int h, std::size_t src_pitch, int orientation,
                   std::uint32_t* dst, std::size_t dst_pitch) {
  const int W = swaps_sides(orientation) ? h : w, H = swaps_sides(orientation) ? w : h;
  const Map m = map_for(orientation, w, h);
  // In tiles, so that the column walks of the quarter turns stay within cached rows.
  constexpr int TILE = 64;  // pixels
  for (int ty = 0; ty < H; ty += TILE)
    for (int tx = 0; tx < W; tx += TILE)
      for (int y = ty; y < std::min(ty + TILE, H); ++y) {
        std::uint32_t* out = dst + std::size_t(y) * dst_pitch;
        for (int x = tx; x < std::min(tx + TILE, W); ++x) {
          const int sx = m.ax * x + m.bx * y + m.cx, sy = m.ay * x + m.by * y + m.cy;
          out[x] = src[std::size_t(sy) * src_pitch + std::size_t(sx)];
        }
      }
}

PlatePixels orient_plate(PlatePixels px, int orientation) {
  if (orientation < 2 || orientation > 8) return px;
  const int W = swaps_sides(orientation) ? px.h : px.w, H = swaps_sides(orientation) ? px.w : px.h;
  PlatePixels out{PixelBuffer(std::size_t(W) * H * 4, "the plate's turned pixels"), W, H, std::size_t(W) * 4};
  orient_pixels(px.row(0), px.w, px.h, px.pitch / 4, orientation, out.row(0), out.pitch / 4);
  return out;
}

}  // namespace gladewend
