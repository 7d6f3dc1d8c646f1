/*
 * Runs apply_wash over small four-byte-per-pixel buffers and checks each resulting byte, first
 * against a floating-point blend, then for which bytes it may change.
 */
#include "wash.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <vector>

namespace gladewend {
namespace {

TEST(VeilBlend, EveryByteAndOpacityIsWithinHalfOfTheExactBlend) {
  // One row holds every byte value in every channel; the veil's channels differ.
  const std::uint8_t veil_bytes[4] = {205, 241, 255, 0};
  std::uint32_t veil;
  // Copying keeps memory order, so veil_bytes[i % 4] matches row byte i whatever the machine's
  // endianness.
  std::memcpy(&veil, veil_bytes, 4);
  for (int opacity : {0, 1, 57, 106, 127, 128, 149, 150, 254, 255}) {
    std::vector<std::uint8_t> row(256 * 4);
    for (int i = 0; i < 256 * 4; ++i) row[i] = static_cast<std::uint8_t>(i / 4);
    apply_wash(PixelTarget{row.data(), 256, 1, 256 * 4}, veil, opacity);
    for (int i = 0; i < 256 * 4; ++i) {
      const double exact = (opacity * veil_bytes[i % 4] + (255.0 - opacity) * (i / 4)) / 255.0;
      // The exact value is a whole number over 255, never a tie, so one byte passes: opacity 128,
      // veil 205 over 100 gives 152.7, hence 153.
      ASSERT_LE(std::fabs(row[i] - exact), 0.5) << "opacity " << opacity << " byte " << i;
    }
  }
}

TEST(VeilBlend, OddWidthsReachTheLastPixelAndLeaveTheStridePaddingAlone) {
  std::uint32_t veil = 0xffffffff;
  for (int width : {1, 3, 4, 5, 7, 17, 33}) {
    // Width 5 gives stride 32: bytes 20 to 31 must stay 10.
    const int height = 3, stride = width * 4 + 12;
    std::vector<std::uint8_t> img(static_cast<size_t>(stride) * height, 10);
    apply_wash(PixelTarget{img.data(), width, height, stride}, veil, 255);
    for (int y = 0; y < height; ++y)
      for (int x = 0; x < stride; ++x)
        ASSERT_EQ(img[y * stride + x], x < width * 4 ? 255 : 10) << "width " << width << " at " << x << "," << y;
  }
}

}  // namespace
}  // namespace gladewend
