#include "mote_field.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace gladewend {

namespace {

constexpr std::uint64_t FIELD_SEED = 583;
constexpr double TURN = 6.283;             // radians; the field's angles run to this, not 2π
constexpr double K_LO = 0.75, K_HI = 1.3;  // a mote's own factor
constexpr double REBIRTH_LO = 4, REBIRTH_HI = 18;  // screen pixels from the vanishing point
constexpr double VISIBILITY_MARGIN = 8;            // pixels around the screen where motes still draw

}  // namespace

double mote_max_radius(int w, int h) {
  return 0.58 * std::sqrt(static_cast<double>(w) * w + static_cast<double>(h) * h) / 2.0 + 40;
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
    const double r = uniform(gen, 4, maxr);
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

double mote_speed(double veil_strength) { return 1.0 + 0.6 * veil_strength; }

MoteDraw advance_mote(Mote& m, const MoteFrame& f, std::mt19937_64& rebirth) {
  const double k = m.k;  // a new k from a rebirth counts from the next frame on
  double th = m.th;
  // One Euler step of dr/dt = (9 + 0.42 r) k speed, in pixels per second.
  double r = m.r + (9.0 + m.r * 0.42) * k * f.speed * f.dt;
  if (r > f.maxr) {
    r = uniform(rebirth, REBIRTH_LO, REBIRTH_HI);
    th = uniform(rebirth, 0, TURN);
    m.th = th;
    m.k = uniform(rebirth, K_LO, K_HI);
  }
  m.r = r;

  // A slight downward drift: the field spreads a little farther below the vanishing point.
  const double x = f.fx + std::cos(th) * r;
  const double y = f.fy + std::sin(th) * r + 0.1 * r;
  const double m8 = VISIBILITY_MARGIN;
  if (!(-m8 < x && x < f.w + m8 && -m8 < y && y < f.h + m8)) return MoteDraw{false, 0, 0, 0, 0};

  const double frac = r / f.maxr;
  const int sprite = std::min(2, static_cast<int>(3 * frac));
  const int opacity = static_cast<int>(30 * std::sin(std::numbers::pi * std::min(1.0, frac)) * k);
  return MoteDraw{true, sprite, opacity, static_cast<int>(x), static_cast<int>(y)};
}

}  // namespace gladewend
