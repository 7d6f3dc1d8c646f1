/*
 * Checks the 46 second cycle of ride_phase and the running count of cuts from cut_index. In each
 * cycle the deep layer shows until p = 42 and the fresh one after it, while a veil rises from p =
 * 38, peaks at the swap and is gone at 46. A table pins single moments, and sweeps over many times
 * check repetition, the veil's limits and that both functions agree on where a cut falls.
 */
#include "cycle.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

namespace gladewend {
namespace {

// The deep layer's zoom grows by 0.25 over 46 seconds. The fresh layer has the same slope but
// starts from 1 at p = 38, hence the 4 / 46 at the swap.
double deep(double p) { return 1 + 0.25 * p / 46; }

struct PhaseCase {
  const char* name;
  double t;
  double p;
  Layer layer;
  double zoom;
  double strength_lo, strength_hi;
  int opacity;
};

void PrintTo(const PhaseCase& c, std::ostream* os) { *os << c.name; }

class RidePhase : public ::testing::TestWithParam<PhaseCase> {};

TEST_P(RidePhase, FollowsTheCycle) {
  const PhaseCase& c = GetParam();
  const CyclePhase ph = ride_phase(c.t);
  EXPECT_NEAR(ph.p, c.p, 1e-9);
  EXPECT_EQ(ph.layer, c.layer);
  EXPECT_NEAR(ph.zoom, c.zoom, 1e-12);
  EXPECT_GE(ph.strength, c.strength_lo);
  EXPECT_LE(ph.strength, c.strength_hi);
  EXPECT_EQ(ph.opacity, c.opacity);
}

const double SIN_7_PI_OVER_8 = std::sin(7 * std::numbers::pi / 8);

// Strength follows sin(pi * (p - 38) / 8), and opacity is 150 times that, cut down to a whole
// number: at p = 40, 150 x 0.7071 = 106.07 gives 106, and one frame before the swap 149.99 gives
// 149.
INSTANTIATE_TEST_SUITE_P(
    Cycle, RidePhase,
    ::testing::Values(
        PhaseCase{"start", 0, 0, Layer::Deep, 1.0, 0, 0, 0},
        PhaseCase{"ramp", 20, 20, Layer::Deep, deep(20), 0, 0, 0},
        PhaseCase{"shaft_begins", 38, 38, Layer::Deep, deep(38), 0, 0, 0},
        PhaseCase{"too_weak_to_draw", 38.02, 38.02, Layer::Deep, deep(38.02), 1e-6, 0.01, 0},
        PhaseCase{"rising", 40, 40, Layer::Deep, deep(40), 0.7, 0.71, 106},
        PhaseCase{"frame_before_swap", 42 - 1.0 / 30, 42 - 1.0 / 30, Layer::Deep, deep(42 - 1.0 / 30), 0.99, 1, 149},
        PhaseCase{"swap", 42, 42, Layer::Fresh, 1 + 0.25 * 4 / 46, 1, 1, 150},
        PhaseCase{"frame_after_swap", 42 + 1.0 / 30, 42 + 1.0 / 30, Layer::Fresh, 1 + 0.25 * (4 + 1.0 / 30) / 46, 0.99, 1, 149},
        PhaseCase{"falling", 44, 44, Layer::Fresh, 1 + 0.25 * 6 / 46, 0.7, 0.71, 106},
        PhaseCase{"fading_out", 45.98, 45.98, Layer::Fresh, 1 + 0.25 * 7.98 / 46, 1e-6, 0.01, 0},
        PhaseCase{"next_cycle", 46, 0, Layer::Deep, 1.0, 0, 0, 0},
        PhaseCase{"minus_one", -1, 45, Layer::Fresh, 1 + 0.25 * 7 / 46, SIN_7_PI_OVER_8, SIN_7_PI_OVER_8, 57},
        PhaseCase{"minus_eight", -8, 38, Layer::Deep, deep(38), 0, 0, 0},
        PhaseCase{"minus_cycle", -46, 0, Layer::Deep, 1.0, 0, 0, 0},
        // So close to 0 that t + 46 rounds to 46: the shaft's very end, no veil.
        PhaseCase{"tiny_negative", -1e-20, 46, Layer::Fresh, 1 + 0.25 * 8 / 46, -1e-9, 1e-9, 0}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(RidePhase, RepeatsEveryCycle) {
  const CyclePhase base = ride_phase(6);
  for (int k : {-1000, -3, -1, 1, 2, 17, 100000}) {
    const CyclePhase ph = ride_phase(6 + 46.0 * k);
    EXPECT_EQ(ph.layer, base.layer) << k;
    EXPECT_NEAR(ph.zoom, base.zoom, 1e-9) << k;
    EXPECT_EQ(ph.strength, 0.0) << k;
    EXPECT_EQ(ph.opacity, 0) << k;
  }
}

TEST(RidePhase, VeilIsNeverDrawnFaint) {
  // Every drawn veil has an opacity of 1 to 150; below the threshold none is drawn.
  for (int i = 0; i < 46000; ++i) {
    const CyclePhase ph = ride_phase(i * 1e-3);
    // Just above this threshold 150 x 0.01 = 1.5 is cut to 1, so a drawn veil cannot come out with
    // opacity 0.
    if (ph.strength > 0.01) {
      EXPECT_GE(ph.opacity, 1);
      EXPECT_LE(ph.opacity, 150);
    } else {
      EXPECT_EQ(ph.opacity, 0);
    }
    EXPECT_GE(ph.p, 0);
    EXPECT_LT(ph.p, 46);
    // The deep layer has the larger zoom and ends before p = 42, which sets this bound; the fresh
    // layer stays below 1 + 0.25 * 8 / 46.
    EXPECT_LT(ph.zoom, 1 + 0.25 * 42 / 46);
  }
}

// The index changes exactly where the fresh layer comes in, once per cycle, and nowhere else.
TEST(CutIndex, ChangesAtEveryCutAndOnlyThere) {
  EXPECT_EQ(cut_index(0), 0);
  EXPECT_EQ(cut_index(41.999), 0);
  EXPECT_EQ(cut_index(42), 1);
  EXPECT_EQ(cut_index(87.99), 1);
  EXPECT_EQ(cut_index(88), 2);
  EXPECT_EQ(cut_index(-4.5), -1);  // p = 41.5: before the cut of the cycle before 0
  EXPECT_EQ(cut_index(-4), 0);         // p = 42: that cut's fresh layer
  // Cuts lie at 42 + 46k, so -50.5 is before the one at -50 and the count must round down, not
  // toward zero.
  EXPECT_EQ(cut_index(-50.5), -2);
  std::int64_t last = cut_index(-100);
  for (int frame = -3000; frame < 30 * 400; ++frame) {
    const double t = frame / 30.0;
    const std::int64_t now = cut_index(t);
    // Compares with the phase one frame earlier, so a change of index is expected in just the
    // first frame of a fresh layer.
    const bool fresh_began = ride_phase(t).layer == Layer::Fresh && ride_phase(t - 1 / 30.0).layer == Layer::Deep;
    EXPECT_EQ(now != last, fresh_began) << t;
    last = now;
  }
}

}  // namespace
}  // namespace gladewend
