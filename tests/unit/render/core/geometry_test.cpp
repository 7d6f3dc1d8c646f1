#include "geometry.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <vector>

#include "cycle.h"
#include "named_cases.h"

namespace gladewend {
namespace {

struct CropCase {
  const char* name;
  int pw, ph, w, h;
  double t, z;
  Crop crop;
  double focus_x, focus_y;  // NaN: not checked
  double focus_tol;
};

void PrintTo(const CropCase& c, std::ostream* os) { *os << c.name; }

constexpr double NO_FOCUS = std::numeric_limits<double>::quiet_NaN();

class ViewCrop : public ::testing::TestWithParam<CropCase> {};

TEST_P(ViewCrop, MatchesWorkedValues) {
  const CropCase& c = GetParam();
  const Fit fit = Fit::cover(c.pw, c.ph, c.w, c.h);
  const Crop crop = view_crop(fit, c.z, c.t);
  EXPECT_EQ(crop, c.crop) << "got (" << crop.cx << ", " << crop.cy << ", " << crop.cw << ", " << crop.ch << ")";
  if (!std::isnan(c.focus_x)) {
    const ScreenPoint f = plate_to_screen(fit, crop, 0.5, 0.17);
    EXPECT_NEAR(f.x, c.focus_x, c.focus_tol);
    EXPECT_NEAR(f.y, c.focus_y, c.focus_tol);
  }
}

INSTANTIATE_TEST_SUITE_P(
    Plates, ViewCrop,
    ::testing::Values(
        // 800 × 600 plate on a 640 × 360 screen (cover scale 0.8).
        CropCase{"zoom1_t0", 800, 600, 640, 360, 0, 1, {2, 86, 798, 449}, 319, 12.8, 0.6},
        CropCase{"deep_t10", 800, 600, 640, 360, 10, 1.25, {83, 86, 637, 358}, 318, 16.1, 0.6},
        CropCase{"zoom1_t1", 800, 600, 640, 360, 1, 1, {0, 81, 800, 450}, 320, 16.8, 1e-9},
        CropCase{"zoom0", 800, 600, 640, 360, 1, 0, {0, 81, 800, 450}, 320, 16.8, 1e-9},
        CropCase{"zoom_negative", 800, 600, 640, 360, 1, -3, {0, 81, 800, 450}, 320, 16.8, 1e-9},
        CropCase{"zoom_huge", 800, 600, 640, 360, 1, 1000, {400, 0, 2, 2}, NO_FOCUS, 0, 0},
        CropCase{"zoom_max_double", 800, 600, 640, 360, 1, 1e300, {400, 0, 2, 2}, NO_FOCUS, 0, 0},
        CropCase{"negative_t", 800, 600, 640, 360, -5, 1, {0, 80, 800, 450}, NO_FOCUS, 0, 0},
        // A plate of the screen's size is cut unscaled when the surged zoom is 1.
        CropCase{"screen_size_t1", 640, 360, 640, 360, 1, 1, {0, 0, 640, 360}, 320, 61.2, 1e-9},
        CropCase{"screen_size_t0", 640, 360, 640, 360, 0, 1, {2, 1, 638, 359}, NO_FOCUS, 0, 0},
        // w / s lands just under 1000 in double precision.
        CropCase{"truncation", 1000, 800, 1100, 640, 1, 1, {1, 119, 999, 581}, NO_FOCUS, 0, 0},
        CropCase{"wide_plate", 900, 300, 640, 360, 1, 1, {184, 0, 533, 300}, NO_FOCUS, 0, 0},
        CropCase{"wide_plate_zoomed", 900, 300, 640, 360, 1, 1.2, {228, 9, 446, 250}, NO_FOCUS, 0, 0},
        CropCase{"tall_plate", 300, 900, 640, 360, 1, 1, {0, 377, 300, 168}, 320, -480, 1e-6},
        CropCase{"smallest_plate", 2, 2, 640, 360, 0, 1.25, {0, 0, 2, 2}, NO_FOCUS, 0, 0},
        CropCase{"smallest_plate_wide", 2, 2, 1, 1, 3, 1, {0, 0, 2, 2}, NO_FOCUS, 0, 0},
        CropCase{"three_pixel_plate", 3, 3, 640, 360, 0, 1.25, {1, 1, 2, 2}, NO_FOCUS, 0, 0}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(SaddleBob, RepeatsEvery3_2sAndStaysWithinItsAmplitudes) {
  for (double t : {-1e6, -5.0, 0.0, 0.37, 1.0, 10.0, 123.456, 1e6}) {
    const Bob a = saddle_bob(t), b = saddle_bob(t + 3.2);
    EXPECT_NEAR(a.bx, b.bx, 1e-6) << t;
    EXPECT_NEAR(a.by, b.by, 1e-6) << t;
    EXPECT_NEAR(a.surge, b.surge, 1e-9) << t;
  }
  double lo = 1e9, hi = -1e9;
  for (int i = 0; i < 32000; ++i) {
    const Bob b = saddle_bob(i * 1e-4);
    EXPECT_LE(std::fabs(b.bx), 2.5);
    EXPECT_LE(std::fabs(b.surge), 0.004);
    lo = std::min(lo, b.by);
    hi = std::max(hi, b.by);
  }
  EXPECT_NEAR(lo, -6.45, 0.01);
  EXPECT_NEAR(hi, 3.93, 0.01);
}

// Over the sway's whole period (3.2 s, twice the stride) every motion reaches close to its
// amplitude and never beyond: 2.5 plate pixels across, 4.5 + 2 up and down, a 0.4 % zoom pulse.
// The ride is already moving at t = 0.
TEST(SaddleBob, SwingsToItsAmplitudesAndNoFarther) {
  double bx = 0, by = 0, surge = 0;
  for (int ms = 0; ms < 3200; ++ms) {
    const Bob b = saddle_bob(ms / 1000.0);
    bx = std::max(bx, std::fabs(b.bx));
    by = std::max(by, std::fabs(b.by));
    surge = std::max(surge, std::fabs(b.surge));
  }
  EXPECT_GT(bx, 2.49);
  EXPECT_LE(bx, 2.5);
  EXPECT_GT(by, 6.4);
  EXPECT_LE(by, 6.5);
  EXPECT_GT(surge, 0.00399);
  EXPECT_LE(surge, 0.004);
  const Bob start = saddle_bob(0);
  EXPECT_NE(start.bx, 0);
  EXPECT_NE(start.by, 0);
}

TEST(ViewCrop, StaysInsideThePlateForAnyZoomAndTime) {
  const std::vector<std::pair<int, int>> plates = {{2, 2}, {3, 3}, {5, 2}, {800, 600}, {300, 900}, {2400, 1800}};
  const std::vector<std::pair<int, int>> screens = {{1, 1}, {640, 360}, {1100, 640}, {3840, 2160}};
  for (auto [pw, ph] : plates)
    for (auto [w, h] : screens)
      for (double z : {-1.0, 0.5, 1.0, 1.1, 1.23, 1.25, 3.0, 1e9})
        for (double t : {-77.7, 0.0, 0.4, 1.3, 2.9, 1e7}) {
          const Crop c = view_crop(Fit::cover(pw, ph, w, h), z, t);
          ASSERT_GE(c.cw, 2);
          ASSERT_LE(c.cw, pw);
          ASSERT_GE(c.ch, 2);
          ASSERT_LE(c.ch, ph);
          ASSERT_GE(c.cx, 0);
          ASSERT_LE(c.cx, pw - c.cw);
          ASSERT_GE(c.cy, 0);
          ASSERT_LE(c.cy, ph - c.ch);
        }
}

TEST(ViewCrop, BounceOnScreenGrowsWithScaleAndZoom) {
  // A 320 × 180 plate doubled onto 640 × 360: the bounce's dip of about 6.45 plate pixels
  // moves the picture about 16 screen pixels at zoom 1.25.
  const Fit fit = Fit::cover(320, 180, 640, 360);
  ASSERT_DOUBLE_EQ(fit.s, 2.0);
  double lowest = 1e9, highest = -1e9;
  for (int i = 0; i < 3200; ++i) {
    const Crop c = view_crop(fit, 1.25, i * 1e-3);
    const double y = plate_to_screen(fit, c, 0.5, 0.5).y;
    lowest = std::min(lowest, y);
    highest = std::max(highest, y);
  }
  // From the bounce's top (+3.93) to its dip (-6.45) is about 10.4 plate pixels, 26 on screen;
  // whole-pixel crops and the surge blur that by a few pixels.
  EXPECT_GT(highest - lowest, 22.0);
  EXPECT_LT(highest - lowest, 30.0);
}

TEST(PlateToScreen, MapsTheCropCornersToTheScreenCorners) {
  const Fit fit = Fit::cover(800, 600, 640, 360);
  const Crop first{0, 0, 800, 600};  // before any view: the plate stretched onto the screen
  const ScreenPoint f = plate_to_screen(fit, first, 0.5, 0.17);
  EXPECT_DOUBLE_EQ(f.x, 320);
  EXPECT_DOUBLE_EQ(f.y, 0.17 * 360);
  for (double t : {0.0, 1.0, 2.2}) {
    const Crop c = view_crop(fit, 1.2, t);
    const ScreenPoint tl = plate_to_screen(fit, c, double(c.cx) / 800, double(c.cy) / 600);
    const ScreenPoint br = plate_to_screen(fit, c, double(c.cx + c.cw) / 800, double(c.cy + c.ch) / 600);
    EXPECT_NEAR(tl.x, 0, 1e-9);
    EXPECT_NEAR(tl.y, 0, 1e-9);
    EXPECT_NEAR(br.x, 640, 1e-9);
    EXPECT_NEAR(br.y, 360, 1e-9);
  }
}

struct FocusCropCase {
  const char* name;
  int pw, ph, w, h;
  NormPoint focus;
  ScreenPoint wide;  // where the wide view shows the focus, screen pixels
};
NAMED_TABLE(FocusCrop, FocusCropCase);

// Through a whole cycle (every zoom the ride shows, the cut and the next cycle's start) the
// crop stays in the plate and the focus on screen, where the wide view put it: it moves only
// with the saddle's rocking, s × z × (its amplitude and a pixel of truncation).
TEST_P(FocusCrop, KeepsTheFocusInViewAndInPlace) {
  const FocusCropCase& c = GetParam();
  const Fit fit = Fit::cover(c.pw, c.ph, c.w, c.h);
  for (int frame = 0; frame <= 46 * 30; ++frame) {
    const double t = frame / 30.0;
    const double z = ride_phase(t).zoom;
    const Crop crop = focus_crop(fit, c.focus, z, t);
    ASSERT_GE(crop.cx, 0) << t;
    ASSERT_GE(crop.cy, 0) << t;
    ASSERT_LE(crop.cx + crop.cw, c.pw) << t;
    ASSERT_LE(crop.cy + crop.ch, c.ph) << t;
    const NormPoint held = held_focus(c.focus);
    const ScreenPoint f = plate_to_screen(fit, crop, held.x, held.y);
    ASSERT_GE(f.x, 0) << t;
    ASSERT_LE(f.x, c.w) << t;
    ASSERT_GE(f.y, 0) << t;
    ASSERT_LE(f.y, c.h) << t;
    const double k = fit.s * z * 1.01;  // surge included
    ASSERT_NEAR(f.x, c.wide.x, k * (2.5 + 1)) << t;
    ASSERT_NEAR(f.y, c.wide.y, k * (6.45 + 1)) << t;
  }
}

NAMED_CASES(FocusCrop, FocusCropCase,
            // A 4:3 photo on 16:9: its width fills the screen, the wide view slides to the focus.
            {"photo_left_third", 4000, 3000, 1280, 720, {1.0 / 3, 0.5}, {1280.0 / 3, 360}},
            {"photo_low_middle", 4000, 3000, 1280, 720, {0.5, 0.8}, {640, 720 * (0.8 - 0.25) / 0.75}},
            {"photo_top", 4000, 3000, 1280, 720, {0.5, 0.05}, {640, 720 * 0.05 / 0.75}},
            // A 5:1 panorama: the wide view is centred on a subject at a third, not on the middle.
            {"panorama_third", 5000, 1000, 1280, 720, {1.0 / 3, 0.5}, {640, 360}},
            {"panorama_end", 5000, 1000, 1280, 720, {0.95, 0.5}, {1280 * (0.95 * 5000 - (5000 - 1000 * 1280.0 / 720)) / (1000 * 1280.0 / 720), 360}},
            // An upright phone photo on a wide screen, and a wide photo on an upright screen.
            {"tall_face", 3000, 4000, 1920, 1080, {0.5, 0.3}, {960, 540}},
            {"tall_feet", 3000, 4000, 1920, 1080, {0.4, 0.97}, {768, 1080 * (0.95 * 4000 - (4000 - 3000 * 1080.0 / 1920)) / (3000 * 1080.0 / 1920)}},
            {"wide_on_portrait", 4000, 3000, 720, 1280, {0.7, 0.5}, {720 * (0.7 * 4000 - (0.7 * 4000 - 3000 * 720.0 / 1280 / 2)) / (3000 * 720.0 / 1280), 640}},
            // Corners: the focus is held a margin inside the picture's edges and stays toward its
            // corner of the screen, never outside it.
            {"corner_top_left", 4000, 3000, 1280, 720, {0.02, 0.03}, {64, 48}},
            {"corner_bottom_right", 4000, 3000, 1280, 720, {1.0, 1.0}, {1216, 672}},
            {"corner_panorama", 5000, 1000, 1280, 720, {0.0, 0.0}, {1280 * 250 / (1000 * 1280.0 / 720), 36}},
            // A plate smaller than the screen is enlarged; the same holds.
            {"small_plate", 320, 240, 1920, 1080, {0.8, 0.2}, {1920 * 0.8, 1080 * (0.2 * 240) / (320 * 1080.0 / 1920)}});

// The wide view is centred on the focus wherever the picture reaches around it, and the view
// closes in on it: each deeper zoom shows a part of the one before.
TEST(FocusCrop, WideViewAroundTheFocusAndZoomTowardIt) {
  const Fit fit = Fit::cover(5000, 1000, 1280, 720);
  const NormPoint focus{1.0 / 3, 0.5};
  const double t = 1.0;  // no surge at t = 1: the zoom is the one asked for
  const Crop wide = focus_crop(fit, focus, 1.0, t);
  EXPECT_NEAR(wide.cx + wide.cw / 2.0, 5000.0 / 3, 4);
  const Crop deep = focus_crop(fit, focus, 1.23, t);
  EXPECT_GE(deep.cx, wide.cx);
  EXPECT_LE(deep.cx + deep.cw, wide.cx + wide.cw);
  EXPECT_LT(deep.cw, wide.cw);
}

}  // namespace
}  // namespace gladewend
