/*
 * Paints pictures whose point of interest is known beforehand, runs find_focus on their pixels and
 * compares the kind and place it reports with what was painted. Places are fractions of the width
 * and height, so one tolerance serves pictures of different sizes. Each Painting stays alive while
 * the search runs, because rect() only points into the painting's own pixels.
 */
#include "focus.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "focus_pictures.h"
#include "named_cases.h"

namespace gladewend {
namespace {

using Kind = PictureFocus::Kind;
using test::Painting;

// Kinds are compared as words so that a failed check prints them readably; a value other than the
// first two reads as "middle".
std::string kind_name(Kind k) {
  return k == Kind::Vanishing ? "vanishing point" : k == Kind::Salient ? "salient region" : "middle";
}

struct RoadCase {
  const char* name;
  int w, h;
  double vx, vy;
  bool rails;
};
NAMED_TABLE(RoadFocus, RoadCase);

// The meeting point of the road's edges is found wherever it lies, trunks and grass around.
TEST_P(RoadFocus, FindsTheVanishingPoint) {
  const RoadCase& c = GetParam();
  const Painting p = test::road(c.w, c.h, c.vx, c.vy, c.rails);
  const PictureFocus f = find_focus(p.rect(), p.shifts());
  EXPECT_EQ(kind_name(f.kind), kind_name(Kind::Vanishing));
  // The tolerance is a share of the side: 0.03 allows 19.2 pixels across at 640 wide, but only 3.6
  // in the 120-pixel picture.
  EXPECT_NEAR(f.at.x, c.vx, 0.03);
  EXPECT_NEAR(f.at.y, c.vy, 0.03);
}

// road() leaves out trunks closer than 0.1 to vx. In far_left, vx = 0.12 drops the left ones at
// 0.04, 0.09 and 0.14, so trunks stand on the right side only.
NAMED_CASES(RoadFocus, RoadCase,
            {"middle", 640, 480, 0.5, 0.5, false},
            {"left_third_half_way", 800, 600, 1.0 / 3, 0.5, false},
            {"high_left", 640, 480, 0.25, 0.3, false},
            {"right_high", 960, 540, 0.72, 0.35, false},
            {"right_low", 640, 480, 0.8, 0.62, false},
            {"near_top", 600, 800, 0.5, 0.18, false},
            {"low_in_portrait", 480, 720, 0.42, 0.7, false},
            {"far_left", 1024, 576, 0.12, 0.45, false},
            {"panorama", 2000, 400, 0.3, 0.45, false},
            {"rails_middle", 640, 480, 0.5, 0.4, true},
            {"rails_right", 800, 600, 0.66, 0.5, true},
            {"small_picture", 120, 90, 0.4, 0.45, false},
            {"twelve_megapixel_shape", 1600, 1200, 0.6, 0.42, false});

struct SubjectCase {
  const char* name;
  int w, h;
  double sx, sy;
};
NAMED_TABLE(SubjectFocus, SubjectCase);

// A sharp subject on a blurred ground is found by its detail and color.
TEST_P(SubjectFocus, FindsTheSubject) {
  const SubjectCase& c = GetParam();
  const Painting p = test::subject_on_blur(c.w, c.h, c.sx, c.sy);
  const PictureFocus f = find_focus(p.rect(), p.shifts());
  EXPECT_EQ(kind_name(f.kind), kind_name(Kind::Salient));
  // The subject's half-axes are 0.07 and 0.09, so even with both errors at 0.05 the point lies
  // inside it: 0.51 + 0.31 is below 1.
  EXPECT_NEAR(f.at.x, c.sx, 0.05);
  EXPECT_NEAR(f.at.y, c.sy, 0.05);
}

NAMED_CASES(SubjectFocus, SubjectCase,
            {"right_of_centre", 800, 600, 0.68, 0.52},
            {"upper_left", 640, 480, 0.3, 0.3},
            {"low_middle", 640, 480, 0.5, 0.75},
            {"portrait", 480, 720, 0.55, 0.4},
            {"wide", 1200, 400, 0.8, 0.5});

// A cabin under a flat sky: the cabin, never the sky, however large the sky is.
TEST(CabinFocus, TheCabinNotTheSky) {
  for (const double sky : {0.3, 0.5, 0.65}) {
    // The cabin's centre lies 45 % of the way down the grass: sky 0.5 puts it at 0.5 + 0.5 × 0.45
    // = 0.725. The kind is left open; only the place counts.
    const Painting p = test::cabin(800, 600, sky, 0.5, sky + (1 - sky) * 0.45);
    const PictureFocus f = find_focus(p.rect(), p.shifts());
    EXPECT_GT(f.at.y, sky) << "sky " << sky;
    EXPECT_NEAR(f.at.x, 0.5, 0.08) << "sky " << sky;
    EXPECT_NEAR(f.at.y, sky + (1 - sky) * 0.45, 0.1) << "sky " << sky;
  }
}

struct PlainCase {
  const char* name;
  Painting picture;
};

// Nothing leads anywhere: the middle of the picture.
TEST(PlainFocus, FlatAndNoiseGiveTheMiddle) {
  const PlainCase cases[] = {{"flat grey", test::flat(640, 480, {0.5, 0.5, 0.5})},
                             {"flat sky", test::flat(300, 900, {0.45, 0.65, 0.95})},
                             {"noise", test::noise(640, 480, 1)},
                             {"noise, wide", test::noise(1500, 300, 2)},
                             {"tiny", test::flat(2, 2, {0.1, 0.2, 0.3})}};
  for (const PlainCase& c : cases) {
    const PictureFocus f = find_focus(c.picture.rect(), c.picture.shifts());
    EXPECT_EQ(kind_name(f.kind), kind_name(Kind::Middle)) << c.name;
    EXPECT_DOUBLE_EQ(f.at.x, 0.5) << c.name;
    EXPECT_DOUBLE_EQ(f.at.y, 0.5) << c.name;
  }
}

// The channels are read where the pixel format puts them: the same road in another byte order
// gives the same focus.
TEST(FocusReduction, FollowsTheChannelShifts) {
  // road() seeds its generator with a fixed 7, so both pictures get the same colors and differ
  // only in where each channel's bits lie.
  const Painting rgb = test::road(800, 600, 0.35, 0.45, false, {16, 8, 0});
  const Painting bgr = test::road(800, 600, 0.35, 0.45, false, {0, 8, 16});
  const PictureFocus a = find_focus(rgb.rect(), rgb.shifts());
  const PictureFocus b = find_focus(bgr.rect(), bgr.shifts());
  EXPECT_DOUBLE_EQ(a.at.x, b.at.x);
  EXPECT_DOUBLE_EQ(a.at.y, b.at.y);
  const FocusImage small = reduce_for_focus(rgb.rect(), rgb.shifts());
  EXPECT_LE(small.w() * small.h(), FOCUS_AREA);
  // Whole-pixel sizes can't always keep 4:3 exactly; at a height of 120, widths from 158 to 162
  // would pass.
  EXPECT_NEAR(static_cast<double>(small.w()) / small.h(), 800.0 / 600.0, 0.02);
}

}  // namespace
}  // namespace gladewend
