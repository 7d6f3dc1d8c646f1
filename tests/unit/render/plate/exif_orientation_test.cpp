/*
 * Checks that a photo's EXIF orientation is read and undone at three levels: the tag's value in
 * raw segment bytes, the turning of a small pixel array, and whole JPEG files that carry the tag.
 * The segment cases come from one builder, some of them then damaged in a single byte or cut
 * short. The other two tests share one table of stored pictures, so an edit to that table changes
 * what both of them check.
 */
#include "exif_orientation.h"

#include <gtest/gtest.h>

#include <array>
#include <vector>

#include "jpeg_plate.h"
#include "jpeg_writer.h"

namespace gladewend {
namespace {

using Bytes = std::vector<std::uint8_t>;
using gladewend::testing::exif_orientation_data;

// `orientation` is the expected answer: the tag's own value when the segment is sound, and 1,
// upright, when it is damaged, empty or holds a value such as 0 or 9.
struct ExifCase {
  const char* name;
  Bytes data;
  int orientation;
};
// GoogleTest finds this by argument-dependent lookup and prints the case's name in place of the
// struct's raw bytes.
void PrintTo(const ExifCase& c, std::ostream* os) { *os << c.name; }

// Works on a copy, so no case disturbs another. `at` is not checked and must lie inside the data.
Bytes with_byte(Bytes d, std::size_t at, std::uint8_t v) {
  d[at] = v;
  return d;
}

// A directory entry takes 12 bytes, here 16 to 27, so a cut to 22 ends in the middle of its count.
// A size above the data's own would append zeros instead.
Bytes cut(Bytes d, std::size_t size) {
  d.resize(size);
  return d;
}

class ExifOrientation : public ::testing::TestWithParam<ExifCase> {};

TEST_P(ExifOrientation, IsReadFromTheFirstDirectory) {
  EXPECT_EQ(exif_orientation(GetParam().data), GetParam().orientation);
}

// Offsets into exif_orientation_data: the TIFF header at 6, the entry's type at 18, its count
// at 20 and its value at 24.
INSTANTIATE_TEST_SUITE_P(
    Segments, ExifOrientation,
    ::testing::Values(ExifCase{"little_endian_6", exif_orientation_data(6), 6},
                      ExifCase{"big_endian_8", exif_orientation_data(8, true), 8},
                      ExifCase{"upright", exif_orientation_data(1), 1},
                      ExifCase{"value_0", exif_orientation_data(0), 1},
                      ExifCase{"value_9", exif_orientation_data(9), 1},
                      ExifCase{"type_long_not_short", with_byte(exif_orientation_data(6), 18, 4), 1},
                      ExifCase{"two_values", with_byte(exif_orientation_data(6), 20, 2), 1},
                      ExifCase{"other_tag", with_byte(exif_orientation_data(6), 16, 0x13), 1},
                      ExifCase{"bad_byte_order", with_byte(exif_orientation_data(6), 6, 'X'), 1},
                      ExifCase{"not_tiff", with_byte(exif_orientation_data(6), 8, 43), 1},
                      ExifCase{"directory_past_the_end", with_byte(exif_orientation_data(6), 10, 200), 1},
                      ExifCase{"entry_cut_off", cut(exif_orientation_data(6), 22), 1},
                      ExifCase{"not_exif", with_byte(exif_orientation_data(6), 0, 'X'), 1},
                      ExifCase{"empty", Bytes{}, 1}));

// The upright picture, 3 × 2 pixels, and how a camera stores it under each orientation: the
// stored picture, turned by the orientation, must give the upright one back.
constexpr std::array<std::uint32_t, 6> UPRIGHT = {1, 2, 3, 4, 5, 6};
// `px` runs row by row and w × h must be 6; orientations 5 to 8 are stored 2 wide and 3 high.
struct Stored {
  int orientation, w, h;
  std::array<std::uint32_t, 6> px;
};
// Orientation 6, for example, stores the rows 3 6, 2 5, 1 4. A quarter turn clockwise reads the
// first column from the bottom up, 1 2 3, then the second, 4 5 6.
constexpr Stored STORED[] = {
    {1, 3, 2, {1, 2, 3, 4, 5, 6}}, {2, 3, 2, {3, 2, 1, 6, 5, 4}}, {3, 3, 2, {6, 5, 4, 3, 2, 1}},
    {4, 3, 2, {4, 5, 6, 1, 2, 3}}, {5, 2, 3, {1, 4, 2, 5, 3, 6}}, {6, 2, 3, {3, 6, 2, 5, 1, 4}},
    {7, 2, 3, {6, 3, 5, 2, 4, 1}}, {8, 2, 3, {4, 1, 5, 2, 6, 3}},
};

TEST(OrientPixels, EveryOrientationGivesTheUprightPicture) {
  for (const Stored& s : STORED) {
    std::array<std::uint32_t, 6> out{};
    // The output's row length has to be known before the call, since it is also passed as the
    // output's stride.
    const int shown_w = swaps_sides(s.orientation) ? s.h : s.w;
    orient_pixels(s.px.data(), s.w, s.h, std::size_t(s.w), s.orientation, out.data(), std::size_t(shown_w));
    EXPECT_EQ(shown_w, 3) << "orientation " << s.orientation;
    EXPECT_EQ(out, UPRIGHT) << "orientation " << s.orientation;
  }
}

// The same pictures as JPEG files of flat 8 × 8 blocks, each turned block standing for a pixel
// above, with the orientation in their EXIF data: every one decodes to the upright file's pixels.
constexpr int BLOCK = 8;  // pixels
// Indexed directly by the pixel numbers 1 to 6; entry 0 only keeps the numbering in step.
constexpr std::uint8_t COLORS[7][3] = {{0, 0, 0},     {200, 40, 40}, {40, 200, 40}, {40, 40, 200},
                                       {220, 220, 40}, {40, 220, 220}, {230, 230, 230}};

Bytes blocks_jpeg(const Stored& s) {
  return gladewend::testing::encode_jpeg(
             s.w * BLOCK, s.h * BLOCK, false, false,
             [&](Bytes& row, unsigned y) {
               // For orientation 6, x 9 and y 17 give 17 / 8 * 2 + 9 / 8 = 5, and px[5] is pixel
               // 4. The division must come before the multiplication to drop the row within the
               // block.
               for (int x = 0; x < s.w * BLOCK; ++x)
                 for (int c = 0; c < 3; ++c)
                   row[std::size_t(x) * 3 + c] = COLORS[s.px[std::size_t(y / BLOCK * s.w + x / BLOCK)]][c];
             },
             true)
      .bytes;
}

TEST(JpegOrientation, EveryOrientationDecodesToTheUprightPixels) {
  const std::atomic<bool> never{false};
  constexpr PixelOrder XRGB{16, 8, 0};
  // The reference file gets no EXIF segment, so its pixels do not depend on the tag being read.
  const PlatePixels upright = decode_jpeg_plate(blocks_jpeg(STORED[0]), XRGB, never);
  for (const Stored& s : STORED) {
    const Bytes file = gladewend::testing::with_app1(blocks_jpeg(s), exif_orientation_data(s.orientation));
    const PlatePixels px = decode_jpeg_plate(file, XRGB, never);
    // The sizes must match before the loops, which index the upright picture by this one's width
    // and height.
    ASSERT_EQ(px.w, upright.w) << "orientation " << s.orientation;
    ASSERT_EQ(px.h, upright.h) << "orientation " << s.orientation;
    for (int y = 0; y < px.h; ++y)
      for (int x = 0; x < px.w; ++x)
        ASSERT_EQ(px.row(y)[x], upright.row(y)[x]) << "orientation " << s.orientation << " at " << x << "," << y;
  }
}

}  // namespace
}  // namespace gladewend
