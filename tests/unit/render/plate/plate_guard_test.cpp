#include "plate_guard.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace gladewend {
namespace {

using Bytes = std::vector<std::uint8_t>;

void be32(Bytes& b, std::uint32_t v) {
  for (int s = 24; s >= 0; s -= 8) b.push_back(std::uint8_t(v >> s));
}
void le16(Bytes& b, std::uint32_t v) {
  b.push_back(std::uint8_t(v));
  b.push_back(std::uint8_t(v >> 8));
}
void le32(Bytes& b, std::uint32_t v) {
  le16(b, v & 0xFFFF);
  le16(b, v >> 16);
}
Bytes text(const std::string& s) { return Bytes(s.begin(), s.end()); }
Bytes head(Bytes b, std::size_t n) {
  b.resize(n);
  return b;
}
Bytes operator+(Bytes a, const Bytes& b) {
  a.insert(a.end(), b.begin(), b.end());
  return a;
}

// Signature and IHDR only: nothing past the header is looked at.
Bytes png(std::uint32_t w, std::uint32_t h) {
  Bytes b = text("\x89PNG\r\n\x1a\n");
  be32(b, 13);
  b = b + text("IHDR");
  be32(b, w);
  be32(b, h);
  return b + Bytes{8, 6, 0, 0, 0, 0, 0, 0, 0};
}

// SOI, an APP0 segment and a baseline frame header.
Bytes jpeg(std::uint32_t w, std::uint32_t h, std::uint8_t sof = 0xC0) {
  Bytes b{0xFF, 0xD8, 0xFF, 0xE0, 0, 6, 'J', 'F', 'I', 'F'};
  b = b + Bytes{0xFF, sof, 0, 11, 8, std::uint8_t(h >> 8), std::uint8_t(h), std::uint8_t(w >> 8), std::uint8_t(w), 1,
                1, 0x11, 0};
  return b;
}

Bytes bmp(std::int32_t w, std::int32_t h) {
  Bytes b = text("BM");
  le32(b, 0);
  le32(b, 0);
  le32(b, 54);
  le32(b, 40);
  le32(b, static_cast<std::uint32_t>(w));
  le32(b, static_cast<std::uint32_t>(h));
  return b + Bytes(28, 0);
}

// A logical screen with a 2-color global table, a graphic control extension, then an image.
Bytes gif(std::uint32_t screen_w, std::uint32_t screen_h, std::uint32_t image_w, std::uint32_t image_h) {
  Bytes b = text("GIF89a");
  le16(b, screen_w);
  le16(b, screen_h);
  b = b + Bytes{0x80, 0, 0, 0, 0, 0, 255, 255, 255};
  b = b + Bytes{0x21, 0xF9, 4, 0, 0, 0, 0, 0};
  b.push_back(0x2C);
  le16(b, 0);
  le16(b, 0);
  le16(b, image_w);
  le16(b, image_h);
  return b + Bytes{0, 2, 0};
}

Bytes webp(const char* chunk, const Bytes& payload) {
  Bytes b = text("RIFF");
  le32(b, 100);
  b = b + text("WEBP") + text(chunk);
  le32(b, static_cast<std::uint32_t>(payload.size()));
  return b + payload + Bytes(16, 0);
}
Bytes webp_lossy(std::uint32_t w, std::uint32_t h) {
  Bytes p{0, 0, 0, 0x9D, 0x01, 0x2A};
  le16(p, w);
  le16(p, h);
  return webp("VP8 ", p);
}
Bytes webp_lossless(std::uint32_t w, std::uint32_t h) {
  Bytes p{0x2F};
  le32(p, (w - 1) | (h - 1) << 14);
  return webp("VP8L", p);
}
Bytes webp_extended(std::uint32_t w, std::uint32_t h) {
  Bytes p{0, 0, 0, 0};
  for (std::uint32_t v : {w - 1, h - 1})
    for (int s = 0; s < 24; s += 8) p.push_back(std::uint8_t(v >> s));
  return webp("VP8X", p);
}

struct HeaderCase {
  const char* name;
  Bytes bytes;
  const char* refusal;  // a part of the reason; empty when accepted
  std::uint32_t w = 0, h = 0;
};

void PrintTo(const HeaderCase& c, std::ostream* os) { *os << c.name; }

class PlateHeaders : public ::testing::TestWithParam<HeaderCase> {};

TEST_P(PlateHeaders, AreReadAndCapped) {
  const HeaderCase& c = GetParam();
  const PlateVerdict v = check_plate_header(c.bytes);
  if (*c.refusal) {
    EXPECT_NE(v.why.find(c.refusal), std::string::npos) << v.why;
    return;
  }
  EXPECT_EQ(v.why, "");
  EXPECT_EQ(v.header.w, c.w);
  EXPECT_EQ(v.header.h, c.h);
}


INSTANTIATE_TEST_SUITE_P(
    Table, PlateHeaders,
    ::testing::Values(
        HeaderCase{"png", png(2400, 1800), "", 2400, 1800},
        HeaderCase{"png_at_the_side_cap", png(16384, 4096), "", 16384, 4096},
        HeaderCase{"png_too_wide", png(16385, 2), "at most 16384 pixels a side"},
        HeaderCase{"png_24000_square", png(24000, 24000), "at most 16384 pixels a side"},
        HeaderCase{"png_65535_square", png(65535, 65535), "at most 16384 pixels a side"},
        HeaderCase{"png_too_many_pixels", png(16384, 4097), "at most 64 megapixels"},
        HeaderCase{"png_zero_wide", png(0, 10), "without a readable image size"},
        HeaderCase{"png_truncated_header", head(png(10, 10), 20),
                   "without a readable image size"},
        HeaderCase{"png_first_chunk_not_ihdr", text("\x89PNG\r\n\x1a\n") + Bytes{0, 0, 0, 13} + text("tEXt") +
                                                   Bytes(17, 0),
                   "without a readable image size"},
        HeaderCase{"jpeg", jpeg(640, 480), "", 640, 480},
        HeaderCase{"jpeg_progressive", jpeg(640, 480, 0xC2), "", 640, 480},
        HeaderCase{"jpeg_huge", jpeg(65000, 65000), "at most 16384 pixels a side"},
        HeaderCase{"jpeg_height_given_later", jpeg(640, 0), "without a readable image size"},
        HeaderCase{"jpeg_without_frame", Bytes{0xFF, 0xD8, 0xFF, 0xE0, 0, 4, 0, 0, 0xFF, 0xD9},
                   "without a readable image size"},
        HeaderCase{"bmp", bmp(300, 200), "", 300, 200},
        HeaderCase{"bmp_top_down", bmp(300, -200), "", 300, 200},
        HeaderCase{"bmp_huge", bmp(100000, 100000), "at most 16384 pixels a side"},
        HeaderCase{"bmp_negative_width", bmp(-5, 5), "without a readable image size"},
        HeaderCase{"gif", gif(320, 200, 320, 200), "", 320, 200},
        HeaderCase{"gif_image_larger_than_its_screen", gif(10, 10, 65535, 65535), "at most 16384 pixels a side"},
        HeaderCase{"webp_lossy", webp_lossy(1024, 768), "", 1024, 768},
        HeaderCase{"webp_lossless", webp_lossless(1024, 768), "", 1024, 768},
        HeaderCase{"webp_extended", webp_extended(1024, 768), "", 1024, 768},
        HeaderCase{"webp_extended_huge", webp_extended(30000, 30000), "at most 16384 pixels a side"},
        HeaderCase{"svg", text("<svg xmlns='http://www.w3.org/2000/svg' width='24000' height='24000'/>"),
                   "not a PNG, JPEG, BMP, GIF or WebP image"},
        HeaderCase{"text", text("certainly not a PNG"), "not a PNG, JPEG, BMP, GIF or WebP image"},
        HeaderCase{"empty", Bytes{}, "not a PNG, JPEG, BMP, GIF or WebP image"}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace gladewend
