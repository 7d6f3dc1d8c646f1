// The reduced copies: the halving, the choice of level, and the crop's window in a level.
#include "reduced_copies.h"

#include <algorithm>

namespace gladewend {

namespace {

// A level's image is at least REDUCE_FROM times the output, in quarters: 5 is 1.25, the shrink of
// a 2400-pixel plate onto a 1920-pixel screen. So a reduced level is used only where the image is
// 2.5 times the output or more, which leaves every screen from 960 pixels wide (for such a plate)
// on the image itself, and the kernels then shrink by 1.25 to 2.5 at zoom 1, where the fastest
// of them run (the AVX-512 one pass takes shrinks to about 2.6).
constexpr std::int64_t REDUCE_FROM_QUARTERS = 5;

// Whether `side` image pixels reduced `level` times are at least REDUCE_FROM × `out`.
bool wide_enough(int side, int out, int level) {
  return std::int64_t{side} * 4 >= REDUCE_FROM_QUARTERS * (std::int64_t{out} << level);
}

// One output row of the halving: `a` and `b` the two source rows (the same where the source
// ends), `pairs` whole pairs of pixels, then a last odd pixel when `odd`. The rounding bias
// alternates with the output pixel's place, starting at `bias` (1 or 2).
void halve_row(const std::uint8_t* a, const std::uint8_t* b, std::uint8_t* out, int pairs, bool odd, int bias) {
  for (int x = 0; x < pairs; ++x, a += 8, b += 8, out += 4, bias = 3 - bias)
    for (int c = 0; c < 4; ++c) out[c] = static_cast<std::uint8_t>((a[c] + a[4 + c] + b[c] + b[4 + c] + bias) >> 2);
  if (odd)
    for (int c = 0; c < 4; ++c) out[c] = static_cast<std::uint8_t>((2 * a[c] + 2 * b[c] + bias) >> 2);
}

}  // namespace

void halve(const PixelRect& src, const PixelTarget& dst) {
  const int pairs = src.width / 2;
  const bool odd = src.width % 2 != 0;
  for (int y = 0; y < dst.height; ++y) {
    const std::uint8_t* a = src.data + 2 * y * src.stride;
    const std::uint8_t* b = 2 * y + 1 < src.height ? a + src.stride : a;
    halve_row(a, b, dst.data + y * dst.stride, pairs, odd, 1 + (y & 1));
  }
}

int reduction_level(int iw, int ih, int cw, int ch, int w, int h) {
  if (w < 1 || h < 1 || !wide_enough(iw, w, 1) || !wide_enough(ih, h, 1)) return 0;
  int level = 1;
  while (level < 30 && wide_enough(iw, w, level + 1) && wide_enough(ih, h, level + 1)) ++level;
  // Never a level at which the crop has fewer pixels than the output.
  while (level > 0 && ((std::int64_t{cw} >> level) < w || (std::int64_t{ch} >> level) < h)) --level;
  return level;
}

ReducedCopies::Source ReducedCopies::source(const PixelRect& image, int cx, int cy, int cw, int ch, int w, int h) {
  const int level = reduction_level(image.width, image.height, cw, ch, w, h);
  if (level == 0) {
    const PixelRect crop{image.data + cy * image.stride + std::ptrdiff_t{cx} * 4, cw, ch, image.stride};
    return Source{crop, SourceWindow::whole(crop), 0};
  }
  while (made() < level) {
    const PixelRect from = copies_.empty() ? image : copies_.back().rect();
    Copy copy{halved(from.width), halved(from.height), {}};
    copy.px.resize(static_cast<std::size_t>(copy.width) * static_cast<std::size_t>(copy.height) * 4);
    halve(from, PixelTarget{copy.px.data(), copy.width, copy.height, std::ptrdiff_t{copy.width} * 4});
    copies_.push_back(std::move(copy));
  }
  // In the level, one unit of the window is one image pixel: 2^level of them to a pixel.
  const PixelRect all = copies_[static_cast<std::size_t>(level - 1)].rect();
  const int x0 = cx >> level, y0 = cy >> level;
  const int x1 = std::min(all.width, (cx + cw + (1 << level) - 1) >> level);
  const int y1 = std::min(all.height, (cy + ch + (1 << level) - 1) >> level);
  const PixelRect pixels{all.data + y0 * all.stride + std::ptrdiff_t{x0} * 4, x1 - x0, y1 - y0, all.stride};
  return Source{pixels, SourceWindow{1 << level, cx - (x0 << level), cy - (y0 << level), cw, ch}, level};
}

}  // namespace gladewend
