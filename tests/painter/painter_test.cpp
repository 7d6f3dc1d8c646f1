/*
 * Tests the painter at two levels: paint is called directly and its pixels compared in memory,
 * while run gets command line arguments and is judged by its status, its streams and the files it
 * leaves. The two meet where a PNG written by run is read back and compared with the picture paint
 * returns.
 */
#include <gtest/gtest.h>

#include <png.h>
#include <filesystem>
#include <sstream>
#include <string>

#include "painter.h"
#include "png_io.h"
#include "painter_files.h"
#include "run.h"

namespace painter {
namespace {


TEST(Painting, SameSeedAndSizeGiveTheSamePixels) {
  const Picture a = paint(160, 120, 583);
  const Picture b = paint(160, 120, 583);
  ASSERT_EQ(a.w, 160);
  ASSERT_EQ(a.h, 120);
  ASSERT_EQ(a.rgb.size(), 160u * 120u * 3u);
  EXPECT_TRUE(a.rgb == b.rgb);
}

TEST(Painting, AnotherSeedPaintsAnotherPicture) {
  EXPECT_FALSE(paint(96, 72, 583).rgb == paint(96, 72, 584).rgb);
}

TEST(Painting, TheSceneStageIsTheSceneBeforeTheBrush) {
  const Picture scene = paint(96, 72, 583, Stage::SCENE);
  EXPECT_EQ(scene.rgb.size(), 96u * 72u * 3u);
  EXPECT_TRUE(scene.rgb == paint(96, 72, 583, Stage::SCENE).rgb);
  // With no stage given, paint goes on past the scene, so the two pictures must differ.
  EXPECT_FALSE(scene.rgb == paint(96, 72, 583).rgb);
}

TEST(Painting, SmallestAndOddSizesPaint) {
  for (const auto& [w, h] : {std::pair{2, 2}, std::pair{3, 7}, std::pair{101, 33}}) {
    const Picture p = paint(w, h, 583);
    EXPECT_EQ(p.w, w);
    EXPECT_EQ(p.h, h);
    // The cast comes first so that the whole product is computed in std::size_t; 3 by 7 gives 63
    // bytes.
    EXPECT_EQ(p.rgb.size(), static_cast<std::size_t>(w) * h * 3);
  }
}

// The far end of the path is the brightest part of the picture.
TEST(Painting, VanishingPointIsTheBrightestRegion) {
  const Picture p = paint(160, 120, 583);
  auto mean_luma = [&](int x0, int y0, int x1, int y1) {
    double sum = 0;
    for (int y = y0; y < y1; ++y)
      for (int x = x0; x < x1; ++x) {
        const uint8_t* c = &p.rgb[(static_cast<std::size_t>(y) * p.w + x) * 3];
        sum += 0.299 * c[0] + 0.587 * c[1] + 0.114 * c[2];
      }
    return sum / ((x1 - x0) * (y1 - y0));
  };
  // The point 0.5 * 160 = 80, 0.17 * 120 = 20.4 lies inside this patch of 8 by 7 pixels; the right
  // and lower bounds are exclusive.
  const double at_vp = mean_luma(76, 17, 84, 24);  // around (0.5, 0.17)
  EXPECT_GT(at_vp, 200.0);
  // The margin over the whole picture's mean rules out an image that is merely bright everywhere.
  EXPECT_GT(at_vp, mean_luma(0, 0, 160, 120) + 60.0);
}

TEST_F(PainterFiles, WritesAnOpaqueRgbPngOfTheAskedSize) {
  std::ostringstream out, err;
  ASSERT_EQ(run({"-o", path("plate.png"), "--size", "160x120"}, out, err), 0) << err.str();
  EXPECT_EQ(err.str(), "");
  std::string error;
  // -1 is neither a PNG color type nor a bit depth, so a value read_png left unset would fail
  // below.
  int color_type = -1, bit_depth = -1;
  const Picture back = read_png(path("plate.png"), error, &color_type, &bit_depth);
  ASSERT_EQ(error, "");
  EXPECT_EQ(color_type, PNG_COLOR_TYPE_RGB);
  EXPECT_EQ(bit_depth, 8);
  EXPECT_EQ(back.w, 160);
  EXPECT_EQ(back.h, 120);
  // No --seed was passed, so this also ties run's default seed to 583. PNG is lossless, which
  // allows an exact comparison.
  EXPECT_TRUE(back.rgb == paint(160, 120, 583).rgb);
}

TEST_F(PainterFiles, FailuresExitNonZeroWithOneLineNamingTheCause) {
  struct Case {
    std::vector<std::string> args;
    std::string named;  // what the message must mention
  };
  const std::string unwritable = path("no/such/dir/plate.png");
  const Case cases[] = {
      {{"-o", unwritable, "--size", "16x12"}, unwritable},
      {{"-o", path("x.png"), "--size", "16by12"}, "16by12"},
      {{"--brush", "big"}, "--brush"},
  };
  for (const Case& c : cases) expect_one_line_failure(c.args, c.named);
  // The second case names x.png but has a bad size, so it must fail before the file is created.
  EXPECT_FALSE(std::filesystem::exists(path("x.png")));
}

}  // namespace
}  // namespace painter
