/*
 * Checks how a plate is accepted or refused, first by its leading bytes and then by its pixel
 * size. Small writers append integers in a format's byte order, and one builder per format joins
 * them into just enough of a file to carry a signature and a size. A table passes those bytes to
 * check_plate_header and expects a kind or a reason, while plate_size_refusal is given bare
 * numbers.
 */
#include "plate_guard.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace gladewend {
namespace {

using Bytes = std::vector<std::uint8_t>;

// Highest byte first, as PNG stores its numbers: 2400 is 0x960 and becomes 00 00 09 60.
void be32(Bytes& b, std::uint32_t v) {
  for (int s = 24; s >= 0; s -= 8) b.push_back(std::uint8_t(v >> s));
}
// The casts keep the low 16 bits and drop the rest, which le32 relies on for its two halves.
void le16(Bytes& b, std::uint32_t v) {
  b.push_back(std::uint8_t(v));
  b.push_back(std::uint8_t(v >> 8));
}
void le32(Bytes& b, std::uint32_t v) {
  le16(b, v & 0xFFFF);
  le16(b, v >> 16);
}
Bytes text(const std::string& s) { return Bytes(s.begin(), s.end()); }
// Cuts a builder's output short; an n beyond the size would pad with zeros instead.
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
  // text stops at a zero byte because its argument is a C string, so zeros in a header come from
  // the integer writers or byte lists.
  Bytes b = text("\x89PNG\r\n\x1a\n");
  be32(b, 13);
  b = b + text("IHDR");
  be32(b, w);
  be32(b, h);
  // Bit depth 8, color type 6 (RGBA) and three zero method bytes, then four zeros in the place of
  // the checksum.
  return b + Bytes{8, 6, 0, 0, 0, 0, 0, 0, 0};
}

// SOI, an APP0 segment and a baseline frame header.
Bytes jpeg(std::uint32_t w, std::uint32_t h, std::uint8_t sof = 0xC0) {
  Bytes b{0xFF, 0xD8, 0xFF, 0xE0, 0, 6, 'J', 'F', 'I', 'F'};
  // The segment length 11 counts its own two bytes: 8 fixed bytes plus 3 for the single component.
  // Height comes before width, high byte first, so 640 is written as 2, 128.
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
  // The 26 bytes so far plus 28 zeros make 54, the pixel offset written above: a 14-byte file
  // header and a 40-byte info header.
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

// The chunk name must be four characters, hence the trailing space in "VP8 ".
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
  // Both sizes are stored less one in 14 bits each, width lowest: 1024x768 gives 1023 | 767 << 14
  // = 0xBFC3FF. A width above 16384 would spill into the height's bits.
  le32(p, (w - 1) | (h - 1) << 14);
  return webp("VP8L", p);
}
Bytes webp_extended(std::uint32_t w, std::uint32_t h) {
  Bytes p{0, 0, 0, 0};
  // Less one again, but in three bytes each, low byte first: 1024 becomes FF 03 00.
  for (std::uint32_t v : {w - 1, h - 1})
    for (int s = 0; s < 24; s += 8) p.push_back(std::uint8_t(v >> s));
  return webp("VP8X", p);
}

struct HeaderCase {
  const char* name;
  Bytes bytes;
  const char* refusal;  // a part of the reason; empty when accepted
  PlateType type = PlateType::Png;
};

void PrintTo(const HeaderCase& c, std::ostream* os) { *os << c.name; }

class PlateHeaders : public ::testing::TestWithParam<HeaderCase> {};

// Only the kinds that have a decoder held to the caps pass; the size is the decoder's to read.
TEST_P(PlateHeaders, AreTakenByTheirSignature) {
  const HeaderCase& c = GetParam();
  const PlateVerdict v = check_plate_header(c.bytes);
  // An empty refusal starts with the terminating zero, so this is false for accepted cases. A
  // refused case returns early and its type is not compared.
  if (*c.refusal) {
    EXPECT_NE(v.why.find(c.refusal), std::string::npos) << v.why;
    return;
  }
  EXPECT_EQ(v.why, "");
  EXPECT_EQ(v.type, c.type);
}

INSTANTIATE_TEST_SUITE_P(
    Table, PlateHeaders,
    ::testing::Values(
        HeaderCase{"png", png(2400, 1800), ""},
        HeaderCase{"png_truncated_header", head(png(10, 10), 20), ""},
        HeaderCase{"jpeg", jpeg(640, 480), "", PlateType::Jpeg},
        HeaderCase{"jpeg_progressive", jpeg(640, 480, 0xC2), "", PlateType::Jpeg},
        HeaderCase{"bmp", bmp(300, 200), "BMP images are not accepted as plates; convert it to PNG or JPEG"},
        HeaderCase{"gif", gif(320, 200, 320, 200), "GIF images are not accepted as plates"},
        HeaderCase{"webp_lossy", webp_lossy(1024, 768), "WebP images are not accepted as plates"},
        HeaderCase{"webp_lossless", webp_lossless(1024, 768), "WebP images are not accepted as plates"},
        HeaderCase{"webp_extended", webp_extended(1024, 768), "WebP images are not accepted as plates"},
        // A JPEG or WebP signature in front of SVG text is still only that kind to every decoder.
        HeaderCase{"svg_behind_a_jpeg_signature",
                   jpeg(16, 16) + text("<svg xmlns='http://www.w3.org/2000/svg' width='30000' height='30000'/>"), "",
                   PlateType::Jpeg},
        HeaderCase{"svg_behind_a_webp_signature",
                   webp_lossy(16, 16) + text("<svg xmlns='http://www.w3.org/2000/svg' width='30000' height='30000'/>"),
                   "WebP images are not accepted"},
        HeaderCase{"svg", text("<svg xmlns='http://www.w3.org/2000/svg' width='24000' height='24000'/>"),
                   "not a PNG or JPEG image"},
        HeaderCase{"text", text("certainly not a PNG"), "not a PNG or JPEG image"},
        HeaderCase{"empty", Bytes{}, "not a PNG or JPEG image"}),
    [](const auto& info) { return std::string(info.param.name); });

struct SizeCase {
  std::uint64_t w, h;
  const char* refusal;  // empty when accepted
};

TEST(PlateSizes, AreCapped) {
  // 16384 x 4096 is exactly 64 x 1024 x 1024 pixels and passes; one more row is refused. 16385 x 2
  // has a tiny area, so it tests the side limit alone, and 65535 x 65535 breaks both limits but
  // must name the side.
  for (const SizeCase& c : {SizeCase{2400, 1800, ""}, SizeCase{16384, 4096, ""}, SizeCase{2, 2, ""},
                            SizeCase{16385, 2, "PNG of 16385x2 pixels; at most 16384 pixels a side are accepted"},
                            SizeCase{65535, 65535, "at most 16384 pixels a side"},
                            SizeCase{16384, 4097, "PNG of 16384x4097 pixels; at most 64 megapixels are accepted"},
                            SizeCase{0, 10, "PNG header without a readable image size"}}) {
    const std::string why = plate_size_refusal(PlateType::Png, c.w, c.h);
    if (*c.refusal) EXPECT_NE(why.find(c.refusal), std::string::npos) << c.w << "x" << c.h << ": " << why;
    else EXPECT_EQ(why, "") << c.w << "x" << c.h;
  }
}

}  // namespace
}  // namespace gladewend
