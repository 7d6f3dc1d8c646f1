#include "jpeg_plate.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <random>
#include <string>
#include <vector>

#include <jpeglib.h>

#include "failure.h"
#include "jpeg_writer.h"

namespace gladewend {
namespace {

using Bytes = std::vector<std::uint8_t>;

const std::atomic<bool> NEVER{false};
constexpr PixelOrder XRGB{16, 8, 0};
constexpr PixelOrder XBGR{0, 8, 16};
constexpr PixelOrder RGBX{24, 16, 8};

struct JpegKind {
  const char* name;
  int w, h;
  bool grey, progressive;
};
void PrintTo(const JpegKind& k, std::ostream* os) { *os << k.name; }

// A JPEG of `kind` with a smooth gradient and some noise, written by libjpeg.
Bytes write_jpeg(const JpegKind& k) {
  std::mt19937 rng(7);
  return gladewend::testing::encode_jpeg(k.w, k.h, k.grey, k.progressive, [&](Bytes& row, unsigned y) {
           for (std::size_t i = 0; i < row.size(); ++i) row[i] = std::uint8_t(i * 3 + y * 2 + rng() % 16);
         })
      .bytes;
}

// libjpeg's own RGB reading of the file.
Bytes read_rgb(const Bytes& file) {
  jpeg_decompress_struct d;
  jpeg_error_mgr errors;
  d.err = jpeg_std_error(&errors);
  jpeg_create_decompress(&d);
  jpeg_mem_src(&d, file.data(), static_cast<unsigned long>(file.size()));
  jpeg_read_header(&d, TRUE);
  d.out_color_space = JCS_RGB;
  jpeg_start_decompress(&d);
  Bytes rgb(std::size_t(d.output_width) * d.output_height * 3);
  while (d.output_scanline < d.output_height) {
    JSAMPROW r = rgb.data() + std::size_t(d.output_scanline) * d.output_width * 3;
    jpeg_read_scanlines(&d, &r, 1);
  }
  jpeg_finish_decompress(&d);
  jpeg_destroy_decompress(&d);
  return rgb;
}

class JpegKinds : public ::testing::TestWithParam<JpegKind> {};

TEST_P(JpegKinds, DecodeLikeLibjpegInEveryOrder) {
  const Bytes file = write_jpeg(GetParam());
  const Bytes rgb = read_rgb(file);
  for (const PixelOrder order : {XRGB, XBGR, RGBX}) {
    const PlatePixels px = decode_jpeg_plate(file, order, NEVER);
    ASSERT_EQ(px.w, GetParam().w);
    ASSERT_EQ(px.h, GetParam().h);
    int wrong = 0;
    for (int y = 0; y < px.h; ++y)
      for (int x = 0; x < px.w; ++x) {
        const std::uint8_t* c = &rgb[(std::size_t(y) * px.w + x) * 3];
        // The bits outside the colors are the decoder's to fill.
        const std::uint32_t colors = order.pixel(255, 255, 255);
        wrong += (px.row(y)[x] & colors) != order.pixel(c[0], c[1], c[2]);
      }
    EXPECT_EQ(wrong, 0) << "order " << order.r_shift << "/" << order.g_shift << "/" << order.b_shift;
  }
}

INSTANTIATE_TEST_SUITE_P(Table, JpegKinds,
                         ::testing::Values(JpegKind{"color", 64, 48, false, false},
                                           JpegKind{"grey", 64, 48, true, false},
                                           JpegKind{"progressive", 64, 48, false, true},
                                           JpegKind{"odd_size", 37, 19, false, true},
                                           JpegKind{"two_by_two", 2, 2, false, false}),
                         [](const auto& info) { return std::string(info.param.name); });

std::size_t find_marker(const Bytes& b, std::uint8_t marker, std::size_t from = 2) {
  for (std::size_t i = from; i + 1 < b.size(); ++i)
    if (b[i] == 0xFF && b[i + 1] == marker) return i;
  return b.size();
}

std::string refusal(const Bytes& file) {
  try {
    decode_jpeg_plate(file, XRGB, NEVER);
  } catch (const Failure& f) {
    return f.what();
  }
  return "";
}

TEST(JpegPlate, SizeIsCheckedOnLibjpegsReadingOfTheHeader) {
  Bytes file = write_jpeg({"", 16, 16, false, false});
  // The frame header's height and width, as libjpeg reads them.
  const std::size_t sof = find_marker(file, 0xC0);
  for (const std::size_t at : {sof + 5, sof + 7}) {
    file[at] = 24000 >> 8;
    file[at + 1] = 24000 & 0xFF;
  }
  EXPECT_NE(refusal(file).find("JPEG of 24000x24000 pixels; at most 16384 pixels a side"), std::string::npos)
      << refusal(file);
}

TEST(JpegPlate, ScansBeyondTheBudgetAreRefused) {
  const Bytes file = write_jpeg({"", 32, 32, false, true});
  // The last scan again and again before the end: each is one more pass for the decoder.
  const std::size_t last = [&] {
    std::size_t at = find_marker(file, 0xDA), next;
    while ((next = find_marker(file, 0xDA, at + 2)) < file.size()) at = next;
    return at;
  }();
  const std::size_t end = find_marker(file, 0xD9, last);
  Bytes many(file.begin(), file.begin() + last);
  for (int i = 0; i < JPEG_MAX_SCANS + 10; ++i) many.insert(many.end(), file.begin() + last, file.begin() + end);
  many.insert(many.end(), {0xFF, 0xD9});
  EXPECT_NE(refusal(many).find("more than 100 scans in a progressive JPEG of 32x32 pixels"), std::string::npos)
      << refusal(many);
}

// The budget holds for a baseline file as well, whose components may each have scans of their own;
// the line names the kind of file it is.
TEST(JpegPlate, ScansOfABaselineFileAreCountedToo) {
  const Bytes file = gladewend::testing::encode_jpeg(
                         32, 32, false, false, [](Bytes& row, unsigned y) { std::fill(row.begin(), row.end(), y); }, true, true)
                         .bytes;
  ASSERT_EQ(find_marker(file, 0xC2), file.size());  // not progressive
  std::size_t last = find_marker(file, 0xDA), next;
  while ((next = find_marker(file, 0xDA, last + 2)) < file.size()) last = next;
  const std::size_t end = find_marker(file, 0xD9, last);
  EXPECT_EQ(decode_jpeg_plate(file, XRGB, NEVER).w, 32);
  Bytes many(file.begin(), file.begin() + last);
  for (int i = 0; i < JPEG_MAX_SCANS; ++i) many.insert(many.end(), file.begin() + last, file.begin() + end);
  many.insert(many.end(), {0xFF, 0xD9});
  EXPECT_EQ(refusal(many), "more than 100 scans in a baseline JPEG of 32x32 pixels");
}

// Cut anywhere before its first scan, a file declares nothing it can be held to: libjpeg reads
// its own made-up end marker where the bytes stop, which must never pass for a size.
TEST(JpegPlate, AFileCutInsideItsHeaderSaysSo) {
  const Bytes file = write_jpeg({"", 16, 16, false, false});
  const std::size_t sof = find_marker(file, 0xC0), sos = find_marker(file, 0xDA);
  for (std::size_t cut = 2; cut < sos + 12; ++cut) {
    const std::string why = refusal(Bytes(file.begin(), file.begin() + cut));
    EXPECT_EQ(why, "truncated JPEG: the file ends before its header is complete") << "cut at " << cut << " (frame header at " << sof << ")";
  }
}

TEST(JpegPlate, ScanBudgetShrinksAsTheImageGrows) {
  EXPECT_EQ(jpeg_scan_budget(32, 32), JPEG_MAX_SCANS);
  EXPECT_EQ(jpeg_scan_budget(4096, 4096), 20);
  EXPECT_EQ(jpeg_scan_budget(8192, 4096), JPEG_MIN_SCANS);
}

// Within the caps, but more pixels than a progressive file may have: refused on its header, and
// the same size stays open to a baseline file.
TEST(JpegPlate, ProgressiveFilesStopAtHalfTheCaps) {
  for (const bool progressive : {true, false}) {
    Bytes file = write_jpeg({"", 16, 16, false, progressive});
    const std::size_t sof = find_marker(file, progressive ? 0xC2 : 0xC0);
    file[sof + 5] = 4097 >> 8, file[sof + 6] = 4097 & 0xFF;  // height
    file[sof + 7] = 8192 >> 8, file[sof + 8] = 8192 & 0xFF;  // width
    const std::string why = refusal(file);
    EXPECT_EQ(why.find("progressive JPEG of 8192x4097 pixels; at most 32 megapixels") != std::string::npos,
              progressive)
        << why;
  }
}

TEST(JpegPlate, BrokenFilesAreRefusedWithAReason) {
  const Bytes good = write_jpeg({"", 16, 16, false, false});
  EXPECT_NE(refusal(Bytes(good.begin(), good.begin() + 30)), "");  // ends inside its tables
  EXPECT_NE(refusal(Bytes{0xFF, 0xD8, 0xFF, 0xD9}), "");
}

TEST(JpegPlate, TruncatedDataDecodesWhatIsThere) {
  // libjpeg fills in what is missing, as every viewer shows such a photo.
  Bytes file = write_jpeg({"", 64, 48, false, false});
  file.resize(file.size() * 2 / 3);
  EXPECT_EQ(decode_jpeg_plate(file, XRGB, NEVER).w, 64);
}

}  // namespace
}  // namespace gladewend
