#include "mote_field.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace gladewend {

namespace {

constexpr std::uint64_t FIELD_SEED = 583;
constexpr double TURN = 6.283;             // radians; the field's angles run to this, not 2π
constexpr double K_LO = 0.75, K_HI = 1.3;  // a mote's own factor
constexpr double FIELD_R_LO = 4;                   // screen pixels: where the initial field starts
constexpr double REBIRTH_LO = 4, REBIRTH_HI = 18;  // screen pixels from the vanishing point
constexpr double VISIBILITY_MARGIN = 8;            // pixels around the screen where motes still draw
constexpr double REACH = 0.29;        // outer radius per pixel of the screen's diagonal
constexpr double REACH_BEYOND = 40;   // screen pixels added to it
constexpr double VEIL_SPEEDUP = 0.6;  // extra speed at full veil strength
constexpr double GROWTH_BASE = 9.0;   // pixels per second at the vanishing point
constexpr double GROWTH_RATE = 0.42;  // pixels per second more for each pixel out
constexpr double DRIFT_DOWN = 0.1;    // pixels down per pixel of distance
constexpr double PEAK_OPACITY = 30;   // of 255, midway out, for a mote whose own factor is 1

}  // namespace

double mote_max_radius(int w, int h) {
  return REACH * std::sqrt(static_cast<double>(w) * w + static_cast<double>(h) * h) + REACH_BEYOND;
}

double uniform(std::mt19937_64& gen, double lo, double hi) {
  const double unit = static_cast<double>(gen() >> 11) * 0x1.0p-53;  // 53 random bits in [0, 1)
  return lo + (hi - lo) * unit;
}

std::vector<Mote> initial_field(double maxr) {
  std::mt19937_64 gen(FIELD_SEED);
  std::vector<Mote> field;
  field.reserve(MOTE_COUNT);
  for (int i = 0; i < MOTE_COUNT; ++i) {
    const double th = uniform(gen, 0, TURN);
    const double r = uniform(gen, FIELD_R_LO, maxr);
    const double k = uniform(gen, K_LO, K_HI);
    field.push_back(Mote{th, r, k});
  }
  return field;
}

std::mt19937_64& default_generator() {
  static std::mt19937_64 gen([] {
    std::random_device rd;
    return (static_cast<std::uint64_t>(rd()) << 32) ^ rd();
  }());
  return gen;
}

double mote_speed(double veil_strength) { return 1.0 + VEIL_SPEEDUP * veil_strength; }

MoteDraw advance_mote(Mote& m, const MoteFrame& f, std::mt19937_64& rebirth) {
  const double k = m.k;  // a new k from a rebirth counts from the next frame on
  double th = m.th;
  // One Euler step of dr/dt = (GROWTH_BASE + GROWTH_RATE r) k speed.
  double r = m.r + (GROWTH_BASE + m.r * GROWTH_RATE) * k * f.speed * f.dt;
  if (r > f.maxr) {
    r = uniform(rebirth, REBIRTH_LO, REBIRTH_HI);
    th = uniform(rebirth, 0, TURN);
    m.th = th;
    m.k = uniform(rebirth, K_LO, K_HI);
  }
  m.r = r;

  // A slight downward drift: the field spreads a little farther below the vanishing point.
  const double x = f.fx + std::cos(th) * r;
  const double y = f.fy + std::sin(th) * r + DRIFT_DOWN * r;
  const double margin = VISIBILITY_MARGIN;
  if (!(-margin < x && x < f.w + margin && -margin < y && y < f.h + margin)) return MoteDraw{false, 0, 0, 0, 0};

  const double frac = r / f.maxr;
  const int sprite = std::min(GLOW_SPRITES - 1, static_cast<int>(GLOW_SPRITES * frac));
  const int opacity = static_cast<int>(PEAK_OPACITY * std::sin(std::numbers::pi * std::min(1.0, frac)) * k);
  return MoteDraw{true, sprite, opacity, static_cast<int>(x), static_cast<int>(y)};
}

}  // namespace gladewend
