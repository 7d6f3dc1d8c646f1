#include <gtest/gtest.h>

#include <png.h>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>
#include <string>
#include <vector>

#include "icon.h"
#include "painter.h"
#include "painter_files.h"
#include "png_io.h"
#include "run.h"

namespace painter {
namespace {

// A picture whose red and green channels tell where each pixel came from.
Picture coordinates(int w, int h) {
  Picture p{w, h, std::vector<uint8_t>(static_cast<std::size_t>(w) * h * 3)};
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) {
      uint8_t* c = &p.rgb[(static_cast<std::size_t>(y) * w + x) * 3];
      c[0] = static_cast<uint8_t>(x), c[1] = static_cast<uint8_t>(y), c[2] = 7;
    }
  return p;
}

const uint8_t* pixel(const Picture& p, int x, int y) { return &p.rgb[(static_cast<std::size_t>(y) * p.w + x) * 3]; }

// The square holds the horse's ears (tips at 0.56, bases at 0.67 of the height, around the
// centre line) and the vanishing point at 0.17, on every usual shape of plate.
TEST(PainterIconSquare, HoldsTheEarsAndTheLightOnEveryShapeOfPlate) {
  for (const auto& [w, h] : {std::pair{2400, 1800}, std::pair{1920, 1080}, std::pair{1200, 1600}, std::pair{900, 900}}) {
    const Square s = icon_square(w, h);
    SCOPED_TRACE(std::to_string(w) + "x" + std::to_string(h));
    EXPECT_GE(s.x0, 0.0);
    EXPECT_GE(s.y0, 0.0);
    EXPECT_LE(s.x0 + s.side, w);
    EXPECT_LE(s.y0 + s.side, h);
    EXPECT_NEAR(s.x0 + 0.5 * s.side, 0.5 * w, 1e-9);  // centred on the ears
    EXPECT_LE(s.x0, 0.5 * w - 0.1 * h);                // both ears, not just the gap
    EXPECT_GE(s.x0 + s.side, 0.5 * w + 0.1 * h);
    EXPECT_LE(s.y0, 0.17 * h);
    EXPECT_GE(s.y0 + s.side, 0.67 * h);
  }
}

// A plate narrower than the square would be keeps its ears in the icon and stays inside.
TEST(PainterIconSquare, NarrowPlateGivesUpTheTopNotTheEars) {
  const Square s = icon_square(200, 1000);
  EXPECT_DOUBLE_EQ(s.side, 200.0);
  EXPECT_DOUBLE_EQ(s.x0, 0.0);
  EXPECT_GE(s.y0 + s.side, 670.0);
  EXPECT_LE(s.y0 + s.side, 1000.0);
}

TEST(PainterIconResample, OneToOneCopiesTheSquareFromItsCorner) {
  const Picture src = coordinates(200, 100);
  const Picture out = area_resample(src, {71, 16, 58}, 58);
  ASSERT_EQ(out.w, 58);
  ASSERT_EQ(out.h, 58);
  for (const auto& [x, y] : {std::pair{0, 0}, std::pair{57, 0}, std::pair{0, 57}, std::pair{30, 41}}) {
    EXPECT_EQ(pixel(out, x, y)[0], 71 + x);
    EXPECT_EQ(pixel(out, x, y)[1], 16 + y);
    EXPECT_EQ(pixel(out, x, y)[2], 7);
  }
}

// Shrinking averages whole areas: a fine checkerboard turns an even grey, where sampling
// would alias it to black or white; a square starting between pixels weighs its edge pixels
// by the part it covers.
TEST(PainterIconResample, AveragesTheAreaEachPixelCovers) {
  Picture checker{64, 64, std::vector<uint8_t>(64 * 64 * 3)};
  for (int y = 0; y < 64; ++y)
    for (int x = 0; x < 64; ++x)
      for (int k = 0; k < 3; ++k) checker.rgb[(static_cast<std::size_t>(y) * 64 + x) * 3 + k] = (x + y) % 2 ? 250 : 10;
  const Picture grey = area_resample(checker, {0, 0, 64}, 5);
  for (int y = 0; y < 5; ++y)
    for (int x = 0; x < 5; ++x) EXPECT_NEAR(pixel(grey, x, y)[0], 130, 2) << x << "," << y;

  Picture ramp = coordinates(10, 10);
  for (std::size_t i = 0; i < ramp.rgb.size(); i += 3) ramp.rgb[i] = static_cast<uint8_t>(ramp.rgb[i] * 40);
  // Columns 2.25..4.25 in one pixel: (0.75 × 80 + 120 + 0.25 × 160) / 2; rows 0..2: (0 + 1) / 2.
  const Picture one = area_resample(ramp, {2.25, 0, 2}, 1);
  EXPECT_EQ(pixel(one, 0, 0)[0], 110);
  EXPECT_EQ(pixel(one, 0, 0)[1], 1);
}

// The smallest plate the program accepts is enlarged, not read beyond its edges.
TEST(PainterIconResample, EnlargesATinyPlateWithoutReadingOutside) {
  const Picture icon = cut_icon(coordinates(2, 2), 16);
  ASSERT_EQ(icon.rgb.size(), 16u * 16u * 3u);
  for (int y = 0; y < 16; ++y) {
    EXPECT_EQ(pixel(icon, 0, y)[0], 0);
    EXPECT_EQ(pixel(icon, 15, y)[0], 1);
  }
}

class PainterIconFiles : public PainterFiles {
 protected:
  static std::string bytes(const std::string& p) {
    std::ifstream in(p, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
  }
};

// From a plate file or from the painting itself: a square 8-bit RGB PNG of the asked size, the
// same bytes every time, and the same pixels either way.
TEST_F(PainterIconFiles, WritesASquareRgbIconOfTheAskedSizeDeterministically) {
  std::ostringstream out, err;
  ASSERT_EQ(run({"-o", path("plate.png"), "--size", "160x120"}, out, err), 0) << err.str();
  const Picture plate = paint(160, 120, 583);
  for (int size : {16, 48, 256}) {
    const std::string a = path("a" + std::to_string(size) + ".png"), b = path("b" + std::to_string(size) + ".png");
    ASSERT_EQ(run({"--icon", std::to_string(size), "--from", path("plate.png"), "-o", a}, out, err), 0) << err.str();
    ASSERT_EQ(run({"--icon", std::to_string(size), "--from", path("plate.png"), "-o", b}, out, err), 0) << err.str();
    std::string error;
    int color_type = -1, bit_depth = -1;
    const Picture icon = read_png(a, error, &color_type, &bit_depth);
    ASSERT_EQ(error, "");
    EXPECT_EQ(color_type, PNG_COLOR_TYPE_RGB);
    EXPECT_EQ(bit_depth, 8);
    EXPECT_EQ(icon.w, size);
    EXPECT_EQ(icon.h, size);
    EXPECT_EQ(bytes(a), bytes(b));
    EXPECT_TRUE(icon.rgb == cut_icon(plate, size).rgb);
  }
  // Without --from the painter paints the plate first: the same icon.
  ASSERT_EQ(run({"--icon", "48", "--size", "160x120", "-o", path("painted.png")}, out, err), 0) << err.str();
  EXPECT_EQ(bytes(path("painted.png")), bytes(path("a48.png")));
  EXPECT_EQ(err.str(), "");
}

TEST_F(PainterIconFiles, BadRequestsFailWithOneLineNamingTheCause) {
  {
    std::ostringstream out, err;
    ASSERT_EQ(run({"-o", path("plate.png"), "--size", "64x48"}, out, err), 0) << err.str();
  }
  std::ofstream(path("text.png")) << "not a picture\n";
  struct Case {
    std::vector<std::string> args;
    std::string named;  // what the message must mention
  };
  const std::string missing = path("missing.png");
  const Case cases[] = {
      {{"--icon", "0"}, "'0'"},
      {{"--icon", "15"}, "'15'"},
      {{"--icon", "1025"}, "'1025'"},
      {{"--icon", "-48"}, "'-48'"},
      {{"--icon", "48px"}, "'48px'"},
      {{"--icon", "48x48"}, "'48x48'"},
      {{"--icon"}, "icon size"},
      {{"--icon", "48", "--from", missing}, missing},
      {{"--icon", "48", "--from", path("text.png")}, path("text.png")},
      {{"--icon", "48", "--from"}, "--from"},
      {{"--from", path("plate.png")}, "--icon"},
      {{"--icon", "48", "--from", path("plate.png"), "--size", "64x48"}, "--size"},
  };
  for (const Case& c : cases) {
    std::vector<std::string> args{"-o", path("icon.png")};
    args.insert(args.end(), c.args.begin(), c.args.end());
    expect_one_line_failure(args, c.named);
  }
  EXPECT_FALSE(std::filesystem::exists(path("icon.png")));
}

}  // namespace
}  // namespace painter
