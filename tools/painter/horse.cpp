// The horse seen from the saddle: neck running down to the bottom edge, mane falling to the
// right, the poll with its forelock, two ears against the bright path, the bridle's crownpiece.
#include <cmath>
#include <vector>

#include "lighting.h"
#include "mathx.h"
#include "noise.h"
#include "random.h"
#include "shapes.h"

namespace painter {
namespace {

constexpr float HORSE_DEPTH = 1.5f;  // metres; nearer than anything in the wood
constexpr double POLL = 0.695;      // heights: top of the poll between the ears

const Rgb COAT = rgb8(112, 58, 32);   // bay
const Rgb DARK = rgb8(34, 24, 20);    // mane, ear tips

double neck_t(double y) { return (y - POLL) / (1.0 - POLL); }
double neck_centre(double y) { return 0.004 + 0.02 * neck_t(y); }
double neck_half(double y) {
  const double t = std::max(0.0, neck_t(y));
  return 0.062 + 0.17 * t + 0.12 * t * t;
}

double neck_sdf(P2 p) {
  const double side = (std::fabs(p.x - neck_centre(p.y)) - neck_half(p.y)) / 1.25;
  const double body = std::max(side, POLL + 0.03 - p.y);
  const double cap = (std::hypot((p.x - 0.004) / 0.068, (p.y - (POLL + 0.03)) / 0.032) - 1.0) * 0.032;
  return std::min(body, cap);
}

void paint_neck(Scene& s, const View& v, uint64_t seed) {
  fill_shape(s, v, box_of(v, {-0.45, POLL - 0.01}, {0.45, 1.01}), HORSE, HORSE_DEPTH, neck_sdf,
             [&](P2 p, double d, P2 n) {
               const double a = (p.x - neck_centre(p.y)) / neck_half(p.y);
               const double muscle = fbm(seed ^ 31, p.x * 14, p.y * 9, 3);
               Rgb albedo = mix(COAT, rgb8(150, 86, 44), 0.5 + 0.5 * muscle);
               // The light from ahead falls along the top of the neck and fades toward the rider.
               const double ahead = 1.0 - 0.5 * smoothstep(0.0, 1.0, neck_t(p.y));
               const double dapple = smoothstep(0.3, 0.38, fbm(seed ^ 32, p.x * 16, p.y * 10, 3));
               Rgb c = light_near(albedo, n, -d, 0.05, ahead);
               // The neck is round: its flanks turn down into shadow.
               c = c * (0.45 + 0.6 * std::sqrt(std::max(0.0, 1 - a * a))) +
                   rgb8(255, 200, 120) * (0.15 * dapple * (1 - a * a));
               const float ang = static_cast<float>(std::atan2(0.7, a < 0 ? -1.0 : 1.0));
               return Paint{c, ang};
             });
}

// Mane hair: locks rooted along the crest that arch over it and fall down the right side of
// the neck, each a dark mass of a few strands with wisps at its end. Painted from the poll
// toward the rider, so each lock lies over the ends of the one before, and each casts a soft
// shadow on the coat beside it.
struct Lock {
  P2 root, bend, tip;
  double width;  // heights, at the root
  double tone;   // 0 near-black .. 1 dark brown
  double glint;  // how much the backlight catches it
  double t;      // 0 at the poll .. 1 at the bottom edge
};

std::vector<Lock> make_locks(uint64_t seed) {
  Rng rng(seed ^ 0x6D616E65ull);
  std::vector<Lock> locks;
  const int count = 46;
  for (int i = 0; i < count; ++i) {
    const double u = (i + rng.range(0.0, 0.9)) / count;
    const double y0 = POLL + 0.04 + u * (1.03 - POLL - 0.04);
    const double t = neck_t(y0);
    const double x0 = neck_centre(y0) + rng.range(-0.006, 0.002);
    const double reach = (0.05 + 0.22 * t) * rng.range(0.7, 1.2);
    const double droop = rng.range(0.45, 0.85) + 0.2 * t;
    const double lift = rng.range(0.12, 0.35);  // how high it arches over the crest
    const P2 root{x0, y0};
    const P2 tip{x0 + reach, y0 + reach * droop};
    const P2 bend{x0 + reach * rng.range(0.4, 0.65), y0 - reach * lift};
    locks.push_back({root, bend, tip, (0.008 + 0.013 * t) * rng.range(0.8, 1.25), rng.unit(), rng.unit(), t});
  }
  return locks;
}

void paint_lock(Scene& s, const View& v, const Lock& k, Rng& rng) {
  const float depth = HORSE_DEPTH - 0.1f;
  // The lock's shadow on the coat, a little below it.
  const P2 off{0.1 * k.width, 0.45 * k.width};
  draw_band(s, v, bezier(k.root + off, k.bend + off, k.tip + off, 10), 1.2 * k.width, 0.2 * k.width, HORSE,
            depth + 0.05f, 0.3, [](double, double) { return rgb8(40, 20, 12); });
  const Rgb base = mix(rgb8(26, 18, 15), rgb8(70, 46, 32), k.tone);
  // Backlit hair: the side of each strand turned to the light ahead shines along its length,
  // most where it arches over the crest and near the head.
  const double sheen = (0.35 + 0.65 * smoothstep(0.2, 1.0, k.glint)) * (1.0 - 0.55 * k.t);
  const auto hair = [&](Rgb col, double along, double across, double gloss) {
    const double round = 1.0 - 0.2 * across * across;
    const double streak = std::exp(-std::pow((across + 0.35) / 0.3, 2)) * smoothstep(0.95, 0.3, along);
    // Toward their ends the hairs thin out and let the light through: warmer, lighter.
    const Rgb c = mix(col, rgb8(112, 70, 42), 0.5 * smoothstep(0.45, 1.0, along));
    return c * round + rgb8(226, 164, 92) * (gloss * sheen * streak);
  };
  draw_band(s, v, bezier(k.root, k.bend, k.tip, 12), 0.75 * k.width, 0.1 * k.width, MANE, depth, 0.9,
            [&](double along, double across) { return hair(base, along, across, 0.3); });
  // Strands inside the lock; toward the end they part and run on past it as wisps on the coat.
  const int strands = 8;
  const P2 dir = (k.tip - k.bend) * (1.0 / std::max(len(k.tip - k.bend), 1e-9));
  const P2 normal{-dir.y, dir.x};
  for (int j = 0; j < strands; ++j) {
    const double across = (j + 0.5) / strands * 2 - 1;
    const double longer = rng.range(0.9, 1.4);
    const P2 spread = normal * (across * k.width * rng.range(1.0, 3.2)) + dir * (k.width * rng.range(-1.0, 1.0));
    const P2 tip = k.bend + (k.tip - k.bend) * longer + spread;
    const P2 root = k.root + normal * (0.5 * across * k.width);
    const P2 bend = k.bend + normal * (0.7 * across * k.width);
    const Rgb col = mix(base, rgb8(118, 82, 52), std::pow(rng.unit(), 1.5) * 0.8);
    const double w = k.width * rng.range(0.12, 0.26);
    const double gloss = rng.range(0.3, 0.9);
    draw_band(s, v, bezier(root, bend, tip, 10), w, 0.08 * w, MANE, depth, 0.92,
              [&](double along, double a) { return hair(col, along, a, gloss); });
  }
}

void paint_mane(Scene& s, const View& v, uint64_t seed) {
  Rng rng(seed ^ 0x6C6F636Bull);
  for (const Lock& k : make_locks(seed)) paint_lock(s, v, k, rng);
}

struct Ear {
  P2 base, tip;
  double bend;  // sideways curve of the tip, in ear lengths
};

double ear_width(double u) {
  u = std::clamp(u, 0.0, 1.0);
  return 0.25 * std::pow(1 - std::pow(u, 2.2), 0.8) * (0.75 + 0.25 * std::sin(PI * u));
}

double ear_sdf(const Ear& e, P2 p) {
  const P2 axis = e.tip - e.base;
  const double l = len(axis);
  const P2 dir = axis * (1.0 / l);
  const double u = dot(p - e.base, dir) / l;
  const double vv = cross(dir, p - e.base) / l - e.bend * u * u;
  const double side = (std::fabs(vv) - ear_width(u)) * l * 0.9;
  const double ends = std::max(-u, u - 1.0) * l;
  return std::max(side, ends);
}

void paint_ear(Scene& s, const View& v, const Ear& e, uint64_t seed) {
  const P2 lo{std::min(e.base.x, e.tip.x) - 0.05, e.tip.y - 0.01};
  const P2 hi{std::max(e.base.x, e.tip.x) + 0.05, e.base.y + 0.01};
  const double l = len(e.tip - e.base);
  const float ang = static_cast<float>(std::atan2(e.tip.y - e.base.y, e.tip.x - e.base.x));
  fill_shape(s, v, box_of(v, lo, hi), HORSE, HORSE_DEPTH - 0.2f,
             [&](P2 p) { return ear_sdf(e, p); },
             [&](P2 p, double d, P2 n) {
               const double u = dot(p - e.base, e.tip - e.base) / (l * l);
               const double fur = fbm(seed ^ 33, p.x * 60, p.y * 25, 2);
               Rgb albedo = mix(COAT * 0.9, DARK, smoothstep(0.62, 0.95, u));
               albedo = albedo * (0.92 + 0.1 * fur);
               Rgb c = light_near(albedo, n, -d, 0.012, 1.3);
               return Paint{c, ang};
             });
}

void paint_forelock(Scene& s, const View& v, uint64_t seed) {
  Rng rng(seed ^ 0x666F72ull);
  for (int i = 0; i < 34; ++i) {
    const double x0 = rng.range(-0.024, 0.028);
    const P2 a{x0, POLL + 0.03 + rng.range(-0.005, 0.008)};
    const P2 b{x0 * 0.6 + rng.range(-0.012, 0.012), POLL - rng.range(0.0, 0.012)};
    const P2 c{(a.x + b.x) / 2 + rng.range(-0.01, 0.01), (a.y + b.y) / 2};
    const double glint = rng.unit();
    draw_band(s, v, bezier(a, c, b, 6), rng.range(0.0025, 0.005), 0.001, MANE, HORSE_DEPTH - 0.25f, 0.9,
              [&](double along, double) {
                return mix(DARK, rgb8(96, 66, 44), 0.4 * glint) + rgb8(255, 190, 110) * (0.3 * along * glint * glint);
              });
  }
}

// The bridle's crownpiece crosses the poll just behind the ears.
void paint_crownpiece(Scene& s, const View& v) {
  const std::vector<P2> strap = bezier({-0.075, POLL + 0.05}, {0.004, POLL + 0.012}, {0.08, POLL + 0.05}, 16);
  draw_band(s, v, strap, 0.0065, 0.0065, REIN, HORSE_DEPTH - 0.3f, 1.0, [](double, double across) {
    return mix(rgb8(58, 34, 22), rgb8(150, 100, 60), smoothstep(0.2, -0.9, across) * 0.6);
  });
}

}  // namespace

void paint_horse(Scene& s, const View& v, uint64_t seed) {
  paint_neck(s, v, seed);
  paint_mane(s, v, seed);
  paint_ear(s, v, Ear{{-0.044, 0.722}, {-0.072, 0.612}, -0.06}, seed);
  paint_ear(s, v, Ear{{0.052, 0.72}, {0.071, 0.618}, 0.05}, seed ^ 1);
  paint_crownpiece(s, v);
  paint_forelock(s, v, seed);
}

}  // namespace painter
