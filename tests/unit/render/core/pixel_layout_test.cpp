#include "pixel_layout.h"

#include <gtest/gtest.h>

#include <cstdint>

namespace gladewend {
namespace {

TEST(PixelLayout, FindsTheBytesOfAFormatFromItsMasks) {
  const struct {
    int (*find)(std::uint32_t, bool);  // padding_byte from all channel masks, or channel_byte from one
    std::uint32_t masks;
    bool little_endian;
    int byte;
  } cases[] = {
      {padding_byte, 0x00FFFFFF, true, 3},   // XRGB8888 and XBGR8888 on a little-endian machine
      {padding_byte, 0x00FFFFFF, false, 0},  // the same on a big-endian one
      {padding_byte, 0xFFFFFF00, true, 0},   // RGBX8888
      {padding_byte, 0xFFFFFFFF, true, -1},  // ARGB8888: every byte a channel
      {padding_byte, 0x0000FFFF, true, -1},  // two bytes free: not a padded 32-bit color format
      {padding_byte, 0xFF00FFFF, true, 2},
      {channel_byte, 0x00FF0000, true, 2},   // red of XRGB8888 on a little-endian machine
      {channel_byte, 0x00FF0000, false, 1},  // the same on a big-endian one
      {channel_byte, 0x000000FF, true, 0},
      {channel_byte, 0x000000FF, false, 3},
      {channel_byte, 0xFF000000, true, 3},
  };
  for (const auto& c : cases)
    EXPECT_EQ(c.find(c.masks, c.little_endian), c.byte)
        << (c.find == padding_byte ? "padding " : "channel ") << std::hex << c.masks << " " << c.little_endian;
}

}  // namespace
}  // namespace gladewend
