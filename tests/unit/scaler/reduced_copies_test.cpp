// The reduced copies: the halving against the exact mean, the choice of level, and views through
// a level against the view from the image itself.
#include "reduced_copies.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <random>
#include <string>
#include <vector>

#include "scaler.h"

namespace gladewend {
namespace {

struct Image {
  int width, height;
  std::vector<std::uint8_t> px;  // 4 bytes a pixel, rows packed
  PixelRect rect() const { return PixelRect{px.data(), width, height, std::ptrdiff_t{width} * 4}; }
  PixelTarget target() { return PixelTarget{px.data(), width, height, std::ptrdiff_t{width} * 4}; }
  std::uint8_t at(int x, int y, int c) const { return px[(static_cast<std::size_t>(y) * width + x) * 4 + c]; }
};

Image blank(int w, int h) { return Image{w, h, std::vector<std::uint8_t>(static_cast<std::size_t>(w) * h * 4)}; }

Image noise(int w, int h, unsigned seed) {
  Image img = blank(w, h);
  std::mt19937 rng(seed);
  for (auto& b : img.px) b = static_cast<std::uint8_t>(rng());
  return img;
}

// A smooth picture with some detail: gradients and waves of a few pixels' period.
Image painting(int w, int h) {
  Image img = blank(w, h);
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x)
      for (int c = 0; c < 4; ++c)
        img.px[(static_cast<std::size_t>(y) * w + x) * 4 + c] = static_cast<std::uint8_t>(
            127.5 + 60 * std::sin(x * 0.05 + c) * std::cos(y * 0.03) + 40 * std::sin((x + 2 * y) * 0.7 + c));
  return img;
}

// Each byte of the copy is within 1/2 of the exact mean of its block's pixels, those beyond an
// odd last column or row left out; and the rounding leans neither way on average.
TEST(Halve, GivesEachBlocksMeanRoundedAndUnbiased) {
  const struct {
    int w, h;
  } sizes[] = {{4, 4}, {5, 3}, {1, 1}, {7, 1}, {1, 6}, {301, 203}};
  for (const auto& s : sizes) {
    SCOPED_TRACE(std::to_string(s.w) + "x" + std::to_string(s.h));
    const Image src = noise(s.w, s.h, static_cast<unsigned>(s.w * 1000 + s.h));
    Image dst = blank(halved(s.w), halved(s.h));
    ASSERT_EQ(dst.width, (s.w + 1) / 2);
    halve(src.rect(), dst.target());
    double worst = 0, bias = 0;
    for (int y = 0; y < dst.height; ++y)
      for (int x = 0; x < dst.width; ++x)
        for (int c = 0; c < 4; ++c) {
          double sum = 0;
          int n = 0;
          for (int yy = 2 * y; yy < std::min(2 * y + 2, s.h); ++yy)
            for (int xx = 2 * x; xx < std::min(2 * x + 2, s.w); ++xx, ++n) sum += src.at(xx, yy, c);
          const double d = dst.at(x, y, c) - sum / n;
          worst = std::max(worst, std::abs(d));
          bias += d;
        }
    EXPECT_LE(worst, 0.5);
    if (s.w * s.h > 1000) {
      EXPECT_NEAR(bias / static_cast<double>(dst.px.size()), 0.0, 0.02);
    }
  }
}

TEST(ReductionLevel, KeepsTheImageUnlessItIsTwoAndAHalfTimesTheOutput) {
  const struct {
    int iw, ih, cw, ch, w, h, level;
    const char* what;
  } cases[] = {
      {2400, 1800, 2400, 1350, 1920, 1080, 0, "1080p: shrink by 1.25"},
      {2400, 1800, 2400, 1350, 1280, 720, 0, "720p: by 1.875"},
      {2400, 1800, 2400, 1396, 1100, 640, 0, "the window: by 2.18"},
      {2400, 1800, 2400, 1350, 960, 540, 1, "by 2.5: the first level, by 1.25"},
      {2400, 1800, 1951, 1097, 960, 540, 1, "the same screen at the deepest zoom keeps its level"},
      {2400, 1800, 2400, 1350, 640, 360, 1, "by 3.75"},
      {2400, 1800, 2400, 1800, 640, 480, 1, "a 640x480 preview"},
      {2400, 1800, 2400, 1800, 320, 240, 2, "the daemons' preview: by 7.5, the second level by 1.875"},
      {2400, 1800, 2400, 1800, 400, 300, 2, "by 6: the second level by 1.5"},
      {2400, 1800, 2400, 1800, 160, 120, 3, "by 15"},
      {2400, 1800, 700, 525, 320, 240, 1, "a deep zoom: the second level would be enlarged"},
      {2400, 1800, 2, 2, 320, 240, 0, "the deepest zoom there is"},
      {2400, 1800, 2400, 1350, 3840, 2160, 0, "4K: growing"},
      {2400, 600, 2400, 450, 320, 180, 1, "the shorter side decides"},
      {100, 100, 100, 100, 1, 1, 6, "one output pixel"},
      {2400, 1800, 2400, 1800, 0, 240, 0, "no output"},
  };
  for (const auto& c : cases)
    EXPECT_EQ(reduction_level(c.iw, c.ih, c.cw, c.ch, c.w, c.h), c.level) << c.what;
}

// How far apart two views are: the mean and the largest difference of their bytes.
struct Apart {
  double mean = 0;
  int worst = 0;
};

Apart apart(const Image& a, const Image& b) {
  Apart d;
  for (std::size_t i = 0; i < a.px.size(); ++i) {
    const int e = std::abs(int{a.px[i]} - int{b.px[i]});
    d.mean += e;
    d.worst = std::max(d.worst, e);
  }
  d.mean /= static_cast<double>(a.px.size());
  return d;
}

Image scaled_crop(const Image& img, int cx, int cy, int cw, int ch, int w, int h) {
  Image out = blank(w, h);
  const PixelRect crop{img.px.data() + (static_cast<std::size_t>(cy) * img.width + cx) * 4, cw, ch,
                       std::ptrdiff_t{img.width} * 4};
  SmoothScaler().scale(crop, out.target());
  return out;
}

// A view through a level shows the crop's picture scaled from the image itself within the
// filter's own error: what moving the crop by one image pixel changes in that picture, on
// average and at worst. Level 0 is that picture exactly. (From the fourth level on, for outputs
// under a twentieth of the image, the blur at the footprints' ends outgrows that yardstick.)
TEST(ReducedCopies, ViewsThroughALevelMatchTheViewFromTheImageWithinTheFiltersOwnError) {
  const Image img = painting(1203, 901);
  const struct {
    int cx, cy, cw, ch, w, h, level;
  } cases[] = {
      {0, 0, 1201, 899, 320, 240, 1},  {1, 3, 1199, 897, 160, 120, 2}, {77, 51, 1010, 760, 160, 120, 2},
      {5, 2, 1197, 671, 160, 90, 2},   {0, 0, 1201, 899, 100, 75, 3},  {0, 0, 1201, 899, 600, 450, 0},
  };
  ReducedCopies copies;
  for (const auto& c : cases) {
    SCOPED_TRACE(std::to_string(c.cw) + "x" + std::to_string(c.ch) + " at " + std::to_string(c.cx) + "," +
                 std::to_string(c.cy) + " -> " + std::to_string(c.w) + "x" + std::to_string(c.h));
    const ReducedCopies::Source from = copies.source(img.rect(), c.cx, c.cy, c.cw, c.ch, c.w, c.h);
    EXPECT_EQ(from.level, c.level);
    Image view = blank(c.w, c.h);
    SmoothScaler().scale(from.pixels, from.window, view.target());
    const Image whole = scaled_crop(img, c.cx, c.cy, c.cw, c.ch, c.w, c.h);
    const Apart error = apart(view, whole);
    if (c.level == 0) {
      EXPECT_EQ(error.worst, 0);
      continue;
    }
    const Apart own = apart(scaled_crop(img, c.cx + 1, c.cy + 1, c.cw, c.ch, c.w, c.h), whole);
    EXPECT_LE(error.mean, own.mean);
    EXPECT_LE(error.worst, own.worst);
  }
  EXPECT_EQ(copies.made(), 3);
}

TEST(ReducedCopies, AConstantStaysThatConstantAtEveryLevel) {
  Image img = blank(999, 601);
  for (std::size_t i = 0; i < img.px.size(); ++i) img.px[i] = static_cast<std::uint8_t>(i % 4 == 3 ? 255 : 17 + 60 * (i % 4));
  ReducedCopies copies;
  for (const int w : {400, 200, 100, 50, 25}) {
    const int h = w * 3 / 5;
    const ReducedCopies::Source from = copies.source(img.rect(), 3, 1, 990, 594, w, h);
    Image view = blank(w, h);
    SmoothScaler().scale(from.pixels, from.window, view.target());
    int wrong = 0;
    for (std::size_t i = 0; i < view.px.size(); ++i) wrong += view.px[i] != img.px[i % 4];
    EXPECT_EQ(wrong, 0) << w << " wide, level " << from.level;
  }
}

}  // namespace
}  // namespace gladewend
