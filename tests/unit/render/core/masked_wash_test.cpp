/*
 * Blends a color through a square mask onto a small byte canvas and checks the arithmetic at one
 * pixel, over a grid of opacities, mask values and backgrounds, then the clipping of masks that
 * hang past the edges. Each case starts from a freshly filled canvas, so an untouched byte still
 * has its fill value.
 */
#include "masked_wash.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <vector>

namespace gladewend {
namespace {

constexpr int W = 9, H = 7, STRIDE = W * 4 + 8;  // padding after each row must stay untouched

struct Canvas {
  // The parentheses matter: they make 308 bytes of 77, while braces would be read as a list of two
  // elements.
  std::vector<std::uint8_t> px = std::vector<std::uint8_t>(STRIDE * H, 77);
  std::uint8_t at(int x, int y, int c) const { return px[y * STRIDE + x * 4 + c]; }
};

// Copying the bytes keeps a first in memory on any byte order, matching channel 0 of Canvas::at.
std::uint32_t pixel(std::uint8_t a, std::uint8_t b, std::uint8_t c, std::uint8_t d) {
  const std::uint8_t bytes[4] = {a, b, c, d};
  std::uint32_t v;
  std::memcpy(&v, bytes, 4);
  return v;
}

TEST(GlowBlend, EveryByteIsTheRoundedBlendAndFaintRingsNeverDarken) {
  const std::uint8_t glow[4] = {218, 246, 255, 78};
  for (int opacity : {1, 4, 17, 39, 255}) {
    for (int m : {0, 1, 2, 9, 115, 255}) {
      std::vector<std::uint8_t> mask(4, static_cast<std::uint8_t>(m));
      for (int base : {0, 77, 200, 255}) {
        Canvas canvas;
        std::fill(canvas.px.begin(), canvas.px.end(), static_cast<std::uint8_t>(base));
        apply_masked_wash(PixelTarget{canvas.px.data(), W, H, STRIDE}, WashMask{mask.data(), 2}, 3, 2,
                          pixel(218, 246, 255, 78), opacity);
        // 65025 is 255 × 255. With m 115, opacity 39 and base 77, e is 0.069 and the first
        // channel's exact value 86.7, so only 87 passes.
        const double e = m * opacity / 65025.0;
        for (int c = 0; c < 4; ++c) {
          const double exact = e * glow[c] + (1 - e) * base;
          ASSERT_LE(std::fabs(canvas.at(3, 2, c) - exact), 0.5) << m << " " << opacity << " " << base;
          // The fourth glow byte, 78, is below the bases 200 and 255, where the blend rightly
          // darkens.
          if (glow[c] >= base) {
            ASSERT_GE(canvas.at(3, 2, c), base);
          }
        }
      }
    }
  }
}

struct ClipCase {
  const char* name;
  int left, top;
};

void PrintTo(const ClipCase& c, std::ostream* os) { *os << c.name; }

class GlowClip : public ::testing::TestWithParam<ClipCase> {};

TEST_P(GlowClip, TouchesExactlyTheCoveredPixelsInsideTheRectangle) {
  const ClipCase& c = GetParam();
  const int size = 4;
  std::vector<std::uint8_t> mask(size * size, 255);
  Canvas canvas;
  apply_masked_wash(PixelTarget{canvas.px.data(), W, H, STRIDE}, WashMask{mask.data(), size}, c.left, c.top,
                    pixel(255, 255, 255, 255), 255);
  for (int y = 0; y < H; ++y)
    for (int x = 0; x < STRIDE / 4; ++x) {
      // The loop also visits padding columns 9 and 10, hence x < W: in the case "right" the mask
      // spans columns 7 to 10, yet only 7 and 8 may change.
      const bool covered = x < W && x >= c.left && x < c.left + size && y >= c.top && y < c.top + size;
      ASSERT_EQ(canvas.px[y * STRIDE + x * 4], covered ? 255 : 77) << x << "," << y;
    }
}

INSTANTIATE_TEST_SUITE_P(Edges, GlowClip,
                         ::testing::Values(ClipCase{"inside", 2, 1}, ClipCase{"left", -3, 2}, ClipCase{"top", 1, -2},
                                           ClipCase{"right", W - 2, 0}, ClipCase{"bottom", 4, H - 1},
                                           ClipCase{"corner", -2, -2}, ClipCase{"far_off", -50, 40}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace gladewend
