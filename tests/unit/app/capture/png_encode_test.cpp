/*
 * Checks that the PNG encoder loses nothing, by encoding a generated picture, reading the file
 * back with libpng and comparing each pixel. The source has four bytes a pixel with its channels
 * at offsets the case chooses, while the decoded copy is packed RGB, so the comparison also proves
 * the channel order.
 */
#include "png_encode.h"

#include <gtest/gtest.h>
#include <png.h>

#include <random>
#include <vector>

namespace gladewend {
namespace {

struct Decoded {
  std::uint32_t w = 0, h = 0;
  std::vector<std::uint8_t> rgb;
};

Decoded decode(const std::vector<std::uint8_t>& file) {
  png_image image{};
  image.version = PNG_IMAGE_VERSION;
  Decoded d;
  if (!png_image_begin_read_from_memory(&image, file.data(), file.size())) {
    ADD_FAILURE() << image.message;
    // The empty result has width 0, so the caller's size assertion stops the test before it reads
    // any pixel.
    return d;
  }
  // The format must be set before PNG_IMAGE_SIZE, which works out the buffer size from it: three
  // bytes a pixel here.
  image.format = PNG_FORMAT_RGB;
  d.w = image.width;
  d.h = image.height;
  d.rgb.resize(PNG_IMAGE_SIZE(image));
  if (!png_image_finish_read(&image, nullptr, d.rgb.data(), 0, nullptr)) ADD_FAILURE() << image.message;
  return d;
}

struct EncodeCase {
  const char* name;
  int w, h;
  // With 3, 2, 1 red is the last byte of the pixel and byte 0 belongs to no channel.
  int r, g, b;  // byte offsets in a pixel
};

void PrintTo(const EncodeCase& c, std::ostream* os) { *os << c.name; }

class PngEncode : public ::testing::TestWithParam<EncodeCase> {};

// Noise with flat runs: every byte must come back as it was, in the channel it was in.
TEST_P(PngEncode, IsLossless) {
  const EncodeCase& c = GetParam();
  const std::ptrdiff_t pitch = std::ptrdiff_t{c.w} * 4;
  std::vector<std::uint8_t> px(static_cast<std::size_t>(pitch) * c.h);
  std::mt19937 rng(5);
  // Of every 291 bytes the first 97 are 200 and the next 194 are noise. The fixed seed gives the
  // same picture on each run.
  for (std::size_t i = 0; i < px.size(); ++i) px[i] = (i / 97) % 3 ? static_cast<std::uint8_t>(rng()) : 200;
  const Decoded d = decode(encode_png(FramePixels{px, c.w, c.h, c.r, c.g, c.b}));
  ASSERT_EQ(d.w, static_cast<std::uint32_t>(c.w));
  ASSERT_EQ(d.h, static_cast<std::uint32_t>(c.h));
  for (int y = 0; y < c.h; ++y)
    for (int x = 0; x < c.w; ++x) {
      const std::uint8_t* p = px.data() + y * pitch + x * 4;
      // Decoded rows have no padding: at width 33 a row is 99 bytes here and 132 in the source.
      const std::uint8_t* q = d.rgb.data() + (std::size_t(y) * c.w + x) * 3;
      ASSERT_EQ(q[0], p[c.r]) << x << "," << y;
      ASSERT_EQ(q[1], p[c.g]) << x << "," << y;
      ASSERT_EQ(q[2], p[c.b]) << x << "," << y;
    }
}

INSTANTIATE_TEST_SUITE_P(Frames, PngEncode,
                         ::testing::Values(EncodeCase{"xrgb_little_endian", 64, 36, 2, 1, 0},
                                           EncodeCase{"rgba_bytes", 33, 7, 0, 1, 2},
                                           EncodeCase{"bgr_in_the_high_bytes", 5, 9, 3, 2, 1},
                                           EncodeCase{"one_pixel", 1, 1, 2, 1, 0},
                                           EncodeCase{"tall", 3, 1000, 2, 1, 0}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace gladewend
