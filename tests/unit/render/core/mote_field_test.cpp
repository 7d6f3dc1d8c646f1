/*
 * Steps motes outward from a point through hand-built frames and checks how they grow, speed up,
 * fade, leave the screen and start again near the point. A Mote carries its angle, radius and
 * factor from step to step and is changed in place, while the MoteDraw returned describes that one
 * frame. The generator is passed in with a fixed seed so that runs repeat. Tests of placement use
 * a delta of 0, which leaves the radius as it was set.
 */
#include "mote_field.h"

#include <gtest/gtest.h>

#include <cmath>

namespace gladewend {
namespace {

constexpr int W = 1280, H = 720;

// The helper takes dt first, but MoteFrame is filled by position with speed before dt; both are
// doubles, so a swap would compile unnoticed.
MoteFrame frame(double dt, double speed = 1.0, double fx = 640, double fy = 122) {
  return MoteFrame{fx, fy, speed, dt, mote_max_radius(W, H), W, H};
}

TEST(MoteField, OuterRadiusFollowsTheDiagonal) {
  // The three values fit 40 + 0.29 × the diagonal: 1280 × 720 has a diagonal of 1468.6, which
  // gives 465.9.
  EXPECT_NEAR(mote_max_radius(1280, 720), 465.9, 0.1);
  EXPECT_NEAR(mote_max_radius(1100, 640), 409.1, 0.1);
  EXPECT_DOUBLE_EQ(mote_max_radius(0, 0), 40.0);
}

// Outside the sun shaft the motes keep their own pace; inside it they speed up steadily with
// the veil, to at most 1.6 times.
TEST(MoteField, SpeedRisesSteadilyWithTheVeil) {
  EXPECT_EQ(mote_speed(0), 1.0);
  double before = mote_speed(0);
  for (int i = 1; i <= 100; ++i) {
    const double now = mote_speed(i / 100.0);
    EXPECT_GT(now, before) << "veil " << i / 100.0;
    before = now;
  }
  // After the loop, before holds the speed at full veil, so these two bounds pin it between 1.599
  // and 1.6.
  EXPECT_LE(before, 1.6);
  EXPECT_GT(before, 1.599);
}

// The step in which a mote starting at r = 4 with k = 1 first passes the outer radius.
int steps_to_leave(double dt) {
  std::mt19937_64 gen(1);
  Mote m{0.5, 4, 1};
  for (int step = 1; step < 100000; ++step) {
    const double before = m.r;
    advance_mote(m, frame(dt), gen);
    // A rebirth shows as a shrinking radius, since the new one is below 18 and the outer radius
    // here is about 466.
    if (m.r < before) return step;
  }
  // A mote that never leaves ends the search here, and -1 fails the comparison with the expected
  // step.
  return -1;
}

TEST(MoteField, GrowthLawIsNearlyIndependentOfTheFrameRate) {
  // In time the two counts nearly agree: 213 / 30 is 7.10 s and 424 / 60 is 7.07 s.
  EXPECT_EQ(steps_to_leave(1.0 / 30), 213);
  EXPECT_EQ(steps_to_leave(1.0 / 60), 424);
}

TEST(MoteField, ZeroDeltaMovesNothing) {
  std::mt19937_64 gen(1);
  Mote m{1.0, 100, 1.2};
  const MoteDraw a = advance_mote(m, frame(0), gen);
  const MoteDraw b = advance_mote(m, frame(0), gen);
  EXPECT_EQ(m.r, 100);
  EXPECT_EQ(a.x, b.x);
  EXPECT_EQ(a.y, b.y);
}

TEST(MoteField, VeilCarriesMotesFartherInTheSameDelta) {
  std::mt19937_64 gen(1);
  // Both start with the same radius and factor, so the ratio of their gains shows the speed alone.
  Mote calm{0, 100, 1}, bright{0, 100, 1};
  advance_mote(calm, frame(0.05, mote_speed(0)), gen);
  advance_mote(bright, frame(0.05, mote_speed(1)), gen);
  EXPECT_NEAR((bright.r - 100) / (calm.r - 100), 1.6, 1e-12);
}

TEST(MoteField, RebirthDrawsNearTheVanishingPointAndKeepsTheOldFactorForThisFrame) {
  std::mt19937_64 gen(99);
  const double maxr = mote_max_radius(W, H);
  for (int i = 0; i < 2000; ++i) {
    // Half a unit short of the outer radius, one step of 0.05 s is enough to pass it. The factor
    // 1.3 lies just outside the range of new ones, so the old and the new can't be confused.
    Mote m{1.0, maxr - 0.5, 1.3};
    const MoteDraw d = advance_mote(m, frame(0.05), gen);
    ASSERT_GE(m.r, 4);
    ASSERT_LT(m.r, 18);
    ASSERT_GE(m.th, 0);
    ASSERT_LT(m.th, 6.283);
    ASSERT_GE(m.k, 0.75);
    ASSERT_LT(m.k, 1.3);
    if (d.visible) {
      EXPECT_EQ(d.sprite, 0);
      // The opacity still uses k = 1.3: at most 4 for a reborn mote on this screen.
      EXPECT_EQ(d.opacity, static_cast<int>(30 * std::sin(M_PI * m.r / maxr) * 1.3));
      // Just below r = 18 the formula gives 30 × 0.121 × 1.3 = 4.7, cut to 4.
      EXPECT_LE(d.opacity, 4);
    }
  }
}

TEST(MoteField, ExactlyAtTheOuterRadiusIsNotYetReborn) {
  std::mt19937_64 gen(1);
  const double maxr = mote_max_radius(W, H);
  Mote m{0.3, maxr, 1.3};
  const MoteDraw d = advance_mote(m, frame(0), gen);
  EXPECT_EQ(m.r, maxr);
  EXPECT_EQ(m.th, 0.3);
  ASSERT_TRUE(d.visible);
  EXPECT_EQ(d.sprite, 2);
  // The sine is practically 0 at the outer radius, so the mote is fully transparent yet still
  // visible: that flag depends on position.
  EXPECT_EQ(d.opacity, 0);
  advance_mote(m, frame(1.0 / 60), gen);
  EXPECT_LT(m.r, 18);
}

TEST(MoteField, NoRecordEverEndsAStepBeyondTheOuterRadius) {
  std::mt19937_64 gen(5);
  const double maxr = mote_max_radius(W, H);
  std::vector<Mote> field = initial_field(maxr);
  for (int step = 0; step < 3000; ++step)
    for (Mote& m : field) {
      // Long and short deltas are mixed, and the veil cycles through 0, 0.5 and 1, so motes reach
      // the outer radius with steps of different lengths.
      const MoteDraw d = advance_mote(m, frame(step % 7 == 0 ? 0.05 : 1.0 / 30, mote_speed(step % 3 / 2.0)), gen);
      ASSERT_GE(m.r, 4);
      ASSERT_LE(m.r, maxr);
      ASSERT_GE(d.opacity, 0);
      // 39 is the peak of the opacity formula, 30 × 1.3, at half the outer radius.
      ASSERT_LE(d.opacity, 39);
    }
}

struct VisibilityCase {
  const char* name;
  double x, y;  // where the mote lands
  bool visible;
  int tx, ty;   // its truncated position, when visible
};

void PrintTo(const VisibilityCase& c, std::ostream* os) { *os << c.name; }

class MoteVisibility : public ::testing::TestWithParam<VisibilityCase> {};

TEST_P(MoteVisibility, UsesAnEightPixelMarginAndTruncatesTowardZero) {
  const VisibilityCase& c = GetParam();
  // th = 0 and r = 100: the mote lands at (fx + 100, fy + 10).
  std::mt19937_64 gen(1);
  Mote m{0, 100, 1};
  // The frame's point is shifted back by the mote's own offset: for left_edge, fx is -108 and the
  // mote lands at -8.
  const MoteDraw d = advance_mote(m, frame(0, 1, c.x - 100, c.y - 10), gen);
  EXPECT_EQ(d.visible, c.visible);
  if (c.visible) {
    EXPECT_EQ(d.x, c.tx);
    EXPECT_EQ(d.y, c.ty);
  }
}

// The margin itself is already outside: -8 is hidden and -7.5 is drawn at -7, where rounding down
// would give -8. In far_away the position is beyond the range of int, and C++ leaves such a
// conversion undefined.
INSTANTIATE_TEST_SUITE_P(
    Margins, MoteVisibility,
    ::testing::Values(VisibilityCase{"left_edge", -8, 300, false, 0, 0},
                      VisibilityCase{"inside_left", -7.5, 300, true, -7, 300},
                      VisibilityCase{"just_left_of_zero", -0.9, 300, true, 0, 300},
                      VisibilityCase{"just_right_of_zero", 0.9, 300, true, 0, 300},
                      VisibilityCase{"right_edge", W + 8, 300, false, 0, 0},
                      VisibilityCase{"inside_right", W + 7.9, 300, true, W + 7, 300},
                      VisibilityCase{"top_edge", 300, -8, false, 0, 0},
                      VisibilityCase{"bottom_edge", 300, H + 8, false, 0, 0},
                      VisibilityCase{"inside_bottom", 300, H + 7.5, true, 300, H + 7},
                      VisibilityCase{"far_away", -1e12, 1e12, false, 0, 0}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(MoteField, SpriteGrowsWithDistance) {
  std::mt19937_64 gen(1);
  const double maxr = mote_max_radius(W, H);
  // The fractions close in on one and two thirds of the outer radius from both sides, where the
  // sprite changes.
  const struct { double frac; int sprite; } cases[] = {{0.1, 0}, {0.333, 0}, {0.334, 1}, {0.66, 1}, {0.667, 2}, {0.99, 2}};
  for (const auto& c : cases) {
    Mote m{M_PI / 2, c.frac * maxr, 1};  // straight down: stays on screen
    const MoteDraw d = advance_mote(m, frame(0, 1, 640, 0), gen);
    ASSERT_TRUE(d.visible) << c.frac;
    EXPECT_EQ(d.sprite, c.sprite) << c.frac;
  }
}

TEST(MoteField, InitialFieldIsPinnedOnEveryMachine) {
  // The generator and the forming of reals are our own, so these values hold everywhere.
  const std::vector<Mote> field = initial_field(mote_max_radius(W, H));
  ASSERT_EQ(field.size(), 42u);
  // A second call must start the same sequence afresh, not continue the first.
  EXPECT_EQ(initial_field(mote_max_radius(W, H)).front().r, field.front().r);
  // Checking the last mote as well as the first catches a changed number of draws in between,
  // which would shift the later values.
  const Mote first = field.front(), last = field.back();
  EXPECT_NEAR(first.th, 4.2563882926512955, 1e-12);
  EXPECT_NEAR(first.r, 171.69004041030172, 1e-9);
  EXPECT_NEAR(first.k, 1.0452423740720556, 1e-12);
  EXPECT_NEAR(last.th, 0.23167203727046412, 1e-12);
  EXPECT_NEAR(last.r, 302.67473149678136, 1e-9);
  EXPECT_NEAR(last.k, 0.93198042775768641, 1e-12);
  for (const Mote& m : field) {
    EXPECT_GE(m.th, 0);
    EXPECT_LT(m.th, 6.283);
    EXPECT_GE(m.r, 4);
    EXPECT_LT(m.r, mote_max_radius(W, H));
    EXPECT_GE(m.k, 0.75);
    EXPECT_LT(m.k, 1.3);
  }
}

}  // namespace
}  // namespace gladewend
