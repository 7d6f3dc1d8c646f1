/*
 * Checks the PNG decoder by comparing its pixels with libpng's reading of the same bytes, and by
 * matching the text of the failures it throws. Sound files come either from the reference writer,
 * in a table of color types, depths, interlacing and sizes, or from small helpers that build a
 * file chunk by chunk with correct lengths and checksums. Malformed files come from those same
 * helpers, by giving them contradictory contents or by changing or cutting bytes afterwards. Byte
 * offsets in those cases depend on the exact layout the helpers produce, so a change to a helper
 * can move what a case hits.
 */
#include "png_plate.h"

#include <gtest/gtest.h>
#include <libdeflate.h>

#include <string>
#include <vector>

#include "failure.h"
#include "png_reference.h"

namespace gladewend {
namespace {

using testing::Bytes;
using testing::PngKind;

const std::atomic<bool> NEVER{false};
constexpr PixelOrder XRGB{16, 8, 0};  // the usual X screen
constexpr PixelOrder XBGR{0, 8, 16};

// Every pixel of `px` against libpng's reading of the same file, in `order`.
void expect_same_as_libpng(const Bytes& file, PixelOrder order) {
  const testing::ReferenceImage ref = testing::read_png_reference(file);
  // The decoder gets its own copy, so the caller's file stays intact and can be decoded again in
  // another order.
  Bytes scratch = file;
  const PlatePixels px = decode_png_plate(scratch, order, NEVER);
  // Sizes must agree before the loops, because the reference is indexed with the decoded width and
  // height.
  ASSERT_EQ(px.w, ref.w);
  ASSERT_EQ(px.h, ref.h);
  int wrong = 0;
  for (int y = 0; y < px.h; ++y)
    for (int x = 0; x < px.w; ++x) {
      const std::uint8_t* c = &ref.rgb[(std::size_t(y) * px.w + x) * 3];
      // A mismatch is counted every time, but only the first three are printed, so a wholly wrong
      // image doesn't flood the log.
      if (px.row(y)[x] != order.pixel(c[0], c[1], c[2]) && ++wrong <= 3)
        ADD_FAILURE() << "pixel " << x << "," << y << ": " << std::hex << px.row(y)[x] << " against "
                      << order.pixel(c[0], c[1], c[2]);
    }
  EXPECT_EQ(wrong, 0);
}

// Gives names such as color3_depth4_adam7_37x19: the fields keep them unique, and they hold only
// letters, digits and underscores, as gtest requires.
std::string kind_name(const PngKind& k) {
  return "color" + std::to_string(k.color) + "_depth" + std::to_string(k.depth) + (k.interlaced ? "_adam7_" : "_") +
         std::to_string(k.w) + "x" + std::to_string(k.h);
}

std::vector<PngKind> every_kind() {
  // Color types with the depths PNG allows for each: 15 pairs, which with two interlacings and
  // four sizes make 120 files.
  const std::vector<std::pair<int, std::vector<int>>> depths = {
      {0, {1, 2, 4, 8, 16}}, {2, {8, 16}}, {3, {1, 2, 4, 8}}, {4, {8, 16}}, {6, {8, 16}}};
  // A 2x2 plate, odd widths that end mid-byte at low depths, and one a few Adam7 tiles across.
  const std::vector<std::pair<int, int>> sizes = {{2, 2}, {37, 19}, {3, 70}, {101, 33}};
  std::vector<PngKind> out;
  for (const auto& [color, ds] : depths)
    for (int depth : ds)
      for (bool interlaced : {false, true})
        for (const auto& [w, h] : sizes) out.push_back({color, depth, interlaced, w, h});
  return out;
}

class EveryPngKind : public ::testing::TestWithParam<PngKind> {};

TEST_P(EveryPngKind, DecodesLikeLibpng) {
  const Bytes file = testing::write_png(GetParam());
  expect_same_as_libpng(file, XRGB);
  expect_same_as_libpng(file, XBGR);
}

INSTANTIATE_TEST_SUITE_P(Table, EveryPngKind, ::testing::ValuesIn(every_kind()),
                         [](const auto& info) { return kind_name(info.param); });

// Image data of many megabytes is given back to the kernel while its rows are turned into the
// plate's: every pass and row of a plate that large still comes out as libpng reads it.
TEST(PngPlate, ImageDataGivenBackAsItIsUsedLeavesEveryRowWhole) {
  // At 16-bit RGBA a pixel takes 8 bytes, so 1500 x 1700 is about 20 MB of unpacked rows.
  for (const bool interlaced : {false, true}) expect_same_as_libpng(testing::write_png({6, 16, interlaced, 1500, 1700}), XRGB);
}

// --- files built chunk by chunk ------------------------------------------------------------------

void put32(Bytes& b, std::uint32_t v) {
  // PNG integers are big-endian: 24000 is written as 00 00 5D C0.
  for (int s = 24; s >= 0; s -= 8) b.push_back(std::uint8_t(v >> s));
}

Bytes chunk(const std::string& type, const Bytes& data) {
  Bytes b;
  put32(b, std::uint32_t(data.size()));
  b.insert(b.end(), type.begin(), type.end());
  b.insert(b.end(), data.begin(), data.end());
  // The checksum covers type and data but not the length field, hence the skip of 4 bytes and the
  // 4 added for the type. This holds only for four-letter types.
  put32(b, libdeflate_crc32(0, b.data() + 4, data.size() + 4));
  return b;
}

Bytes ihdr(std::uint32_t w, std::uint32_t h, int depth = 8, int color = 2) {
  Bytes d;
  put32(d, w);
  put32(d, h);
  // The closing zeros are compression, filter and interlace method, so these images are never
  // interlaced. The data is 13 bytes and the whole chunk 25, a figure the offsets below rely on.
  d.insert(d.end(), {std::uint8_t(depth), std::uint8_t(color), 0, 0, 0});
  return chunk("IHDR", d);
}

Bytes zlib(const Bytes& raw) {
  libdeflate_compressor* c = libdeflate_alloc_compressor(6);
  Bytes out(libdeflate_zlib_compress_bound(c, raw.size()));
  // The buffer starts at the worst-case size and is then cut to the bytes really written.
  out.resize(libdeflate_zlib_compress(c, raw.data(), raw.size(), out.data(), out.size()));
  libdeflate_free_compressor(c);
  return out;
}

// Rows of an 8-bit RGB image of w × h, each with filter byte `filter`.
Bytes raw_rows(int w, int h, std::uint8_t filter = 0) {
  Bytes raw;
  for (int y = 0; y < h; ++y) {
    raw.push_back(filter);
    // The bytes are not filtered to suit `filter`; they are simply labelled with it. Another
    // filter byte therefore gives another picture, which is fine where libpng supplies the
    // expected one.
    for (int i = 0; i < w * 3; ++i) raw.push_back(std::uint8_t(i * 7 + y));
  }
  return raw;
}

Bytes png_of(std::initializer_list<Bytes> chunks) {
  Bytes b{0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
  for (const Bytes& c : chunks) b.insert(b.end(), c.begin(), c.end());
  return b;
}

// Must stay above GOOD, which uses it: namespace-scope objects in one file are initialized in
// order of definition.
const Bytes IEND = chunk("IEND", {});
Bytes idat(const Bytes& raw) { return chunk("IDAT", zlib(raw)); }
Bytes text_chunk(const char* type, int n) { return chunk(type, Bytes(std::size_t(n), 'x')); }

// The checksum is left as it was, so changing a byte inside a chunk makes its CRC fail.
Bytes with_byte(Bytes b, std::size_t at, std::uint8_t v) {
  b.at(at) = v;
  return b;
}

// The image data cut into chunks of `piece` bytes, ancillary chunks around them.
Bytes split_idat(int piece) {
  const Bytes z = zlib(raw_rows(9, 7));
  Bytes b = png_of({ihdr(9, 7), text_chunk("tEXt", 40)});
  // Each piece has its own length and CRC, and the last may be shorter. With pieces of one byte
  // even the two-byte zlib header is split across chunks.
  for (std::size_t at = 0; at < z.size(); at += piece) {
    const Bytes c = chunk("IDAT", Bytes(z.begin() + at, z.begin() + std::min(z.size(), at + piece)));
    b.insert(b.end(), c.begin(), c.end());
  }
  return b;
}

Bytes many_text_chunks() {
  Bytes b = png_of({ihdr(9, 7)});
  const Bytes z = chunk("zTXt", Bytes(5000, 'z'));
  for (int i = 0; i < 400; ++i) b.insert(b.end(), z.begin(), z.end());
  const Bytes rest = png_of({idat(raw_rows(9, 7)), IEND});
  // Skips the 8-byte signature that png_of puts before the remaining chunks.
  b.insert(b.end(), rest.begin() + 8, rest.end());
  return b;
}

struct OddCase {
  const char* name;
  Bytes file;
};
// gtest prints parameters through this, so a failure shows the case's name instead of the file's
// bytes.
void PrintTo(const OddCase& c, std::ostream* os) { *os << c.name; }

class OddButSound : public ::testing::TestWithParam<OddCase> {};

// What the decoder passes over or puts together must not change a pixel.
TEST_P(OddButSound, DecodesLikeLibpng) { expect_same_as_libpng(GetParam().file, XRGB); }

// The offset of the CRC case adds signature 8, IHDR 25, the text chunk's length and type 8, then
// 3: the fourth text byte changes from x to 0.
INSTANTIATE_TEST_SUITE_P(
    Table, OddButSound,
    ::testing::Values(OddCase{"idat_in_one_byte_pieces", split_idat(1)}, OddCase{"idat_in_pieces", split_idat(13)},
                      OddCase{"hundreds_of_compressed_text_chunks", many_text_chunks()},
                      OddCase{"ancillary_chunk_with_bad_crc",
                              with_byte(png_of({ihdr(9, 7), text_chunk("tEXt", 8), idat(raw_rows(9, 7)), IEND}),
                                        8 + 25 + 8 + 3, 0)},
                      OddCase{"every_filter_type", png_of({ihdr(9, 7), idat(raw_rows(9, 7, 4)), IEND})}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(PngPlate, MissingEndChunkIsNoHarmOnceTheDataIsWhole) {
  Bytes file = png_of({ihdr(9, 7), idat(raw_rows(9, 7))});
  EXPECT_EQ(decode_png_plate(file, XRGB, NEVER).w, 9);
}

TEST(PngPlate, PaletteIndexPastThePaletteIsBlack) {
  Bytes raw;
  // Each row is filter byte 0, then indices 0 and 5, while the palette has a single entry.
  for (int y = 0; y < 2; ++y) raw.insert(raw.end(), {0, 0, 5});
  Bytes file = png_of({ihdr(2, 2, 8, 3), chunk("PLTE", {10, 20, 30}), idat(raw), IEND});
  const PlatePixels px = decode_png_plate(file, XRGB, NEVER);
  EXPECT_EQ(px.row(1)[0], XRGB.pixel(10, 20, 30));
  EXPECT_EQ(px.row(1)[1], 0u);
}

struct BadCase {
  const char* name;
  Bytes file;
  const char* says;
};
void PrintTo(const BadCase& c, std::ostream* os) { *os << c.name; }

class Malformed : public ::testing::TestWithParam<BadCase> {};

TEST_P(Malformed, IsRefusedWithItsReason) {
  Bytes file = GetParam().file;
  try {
    decode_png_plate(file, XRGB, NEVER);
    FAIL() << "decoded";
  } catch (const Failure& f) {
    // Only a part of the message has to match. An exception of another type isn't caught here and
    // fails the test.
    EXPECT_NE(std::string(f.what()).find(GetParam().says), std::string::npos) << f.what();
  }
}

// IHDR data starts at byte 16, so byte 20 is the top byte of the height, and IDAT data starts at
// 33 + 8. Dropping the last 20 bytes removes IEND (12), the IDAT CRC (4) and the zlib checksum
// (4).
const Bytes GOOD = png_of({ihdr(9, 7), idat(raw_rows(9, 7)), IEND});

// 16384 x 4097 is one row over 64 x 1024 x 1024 pixels while its width is still allowed, so only
// the area limit can refuse it. The size cases hold no image data, so the header has to be judged
// before that is missed. Likewise the damaged height must be reported as a CRC error, not as a bad
// size. Seven rows of data serve both length cases, against headers declaring eight and six.
INSTANTIATE_TEST_SUITE_P(
    Table, Malformed,
    ::testing::Values(
        BadCase{"too_wide", png_of({ihdr(24000, 2), IEND}), "at most 16384 pixels a side"},
        BadCase{"too_many_pixels", png_of({ihdr(16384, 4097), IEND}), "at most 64 megapixels"},
        BadCase{"zero_high", png_of({ihdr(5, 0), IEND}), "invalid image size"},
        BadCase{"bad_depth", png_of({ihdr(5, 5, 4, 2), IEND}), "invalid bit depth 4 for color type 2"},
        BadCase{"header_crc", with_byte(GOOD, 20, 0xEE), "IHDR: CRC error"},
        BadCase{"data_crc", with_byte(GOOD, 33 + 8 + 2, 0x55), "IDAT: CRC error"},
        BadCase{"truncated_in_header", Bytes(GOOD.begin(), GOOD.begin() + 20), "the file ends"},
        BadCase{"truncated_in_data", Bytes(GOOD.begin(), GOOD.end() - 20), "IDAT: the file ends inside it"},
        BadCase{"no_image_data", png_of({ihdr(9, 7), IEND}), "no image data"},
        BadCase{"palette_missing", png_of({ihdr(2, 2, 8, 3), idat(Bytes(6, 0)), IEND}), "palette (PLTE) is missing"},
        BadCase{"unknown_critical_chunk", png_of({ihdr(9, 7), text_chunk("QQQQ", 4), idat(raw_rows(9, 7)), IEND}),
                "QQQQ: unknown critical chunk"},
        BadCase{"bad_filter_type", png_of({ihdr(9, 7), idat(raw_rows(9, 7, 5)), IEND}), "invalid filter type 5"},
        BadCase{"data_ends_early", png_of({ihdr(9, 8), idat(raw_rows(9, 7)), IEND}), "image data ends early"},
        BadCase{"data_too_long", png_of({ihdr(9, 6), idat(raw_rows(9, 7)), IEND}), "more image data"},
        BadCase{"data_not_deflate", png_of({ihdr(9, 7), chunk("IDAT", Bytes(40, 0xA5)), IEND}),
                "invalid compressed data"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(PngPlate, HeaderIsReadAsTheDecoderReadsIt) {
  const PngHeaderRead r = read_png_header(testing::write_png({3, 4, true, 37, 19}));
  // An empty reason means the header was read.
  EXPECT_EQ(r.why, "");
  EXPECT_EQ(r.header.w, 37u);
  EXPECT_EQ(r.header.h, 19u);
  EXPECT_EQ(r.header.depth, 4);
  EXPECT_EQ(r.header.color, 3);
  EXPECT_TRUE(r.header.interlaced);
}

TEST(PngPlate, CancelledDecodeEndsWithNoPixels) {
  Bytes file = testing::write_png({2, 8, false, 64, 64});
  // The flag is set before decoding starts; cancelling gives a zero width, not a Failure.
  const std::atomic<bool> cancel{true};
  EXPECT_EQ(decode_png_plate(file, XRGB, cancel).w, 0);
}

}  // namespace
}  // namespace gladewend
