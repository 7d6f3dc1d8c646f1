// The horse seen from the saddle: neck running down to the bottom edge, mane falling to the
// right, the poll with its forelock, two ears against the bright path, the bridle's crownpiece.
#include <cmath>
#include <vector>

#include "lighting.h"
#include "near_light.h"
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

// The neck as a rounded form: `a` runs across it (-1 left flank .. 1 right flank), the crest
// along a = 0. Its top faces the sky and tilts toward the rider, more near the poll where the
// neck rises to the head; its flanks turn down into shadow.
void neck_normal(double a, double t, double& nx, double& ny, double& nz) {
  const double theta = std::asin(std::clamp(a, -1.0, 1.0));
  const double rise = 0.5 - 0.3 * t;  // radians
  nx = std::sin(theta);
  ny = -std::cos(theta) * std::cos(rise);
  nz = std::cos(theta) * std::sin(rise);
}

void paint_neck(Scene& s, const View& v, uint64_t seed) {
  fill_shape(s, v, box_of(v, {-0.45, POLL - 0.01}, {0.45, 1.01}), HORSE, HORSE_DEPTH, neck_sdf,
             [&](P2 p, double, P2) {
               const double t = std::max(0.0, neck_t(p.y));
               const double a = (p.x - neck_centre(p.y)) / neck_half(p.y);
               const double muscle = fbm(seed ^ 31, p.x * 14, p.y * 9, 3);
               const Rgb albedo = mix(COAT, rgb8(150, 86, 44), 0.5 + 0.5 * muscle);
               double nx, ny, nz;
               neck_normal(a + 0.12 * muscle, t, nx, ny, nz);
               const double sun = near_sun(seed, p.x, p.y);
               Rgb c = light_normal(albedo, nx, ny, nz, 0.1 + 1.5 * sun);
               // The short summer coat shines where it faces the bright sky ahead: along the crest.
               const double sheen = std::pow(std::max(0.0, -ny), 10.0);
               c = c + rgb8(255, 214, 160) * (sheen * (0.06 + 0.3 * sun) * (1.0 - 0.4 * t));
               // The flanks fall away out of sight; the shoulders at the bottom edge are in the
               // rider's own shadow.
               c = c * (1.0 - 0.35 * smoothstep(0.6, 1.0, std::fabs(a)) - 0.25 * smoothstep(0.75, 1.0, t));
               const float ang = static_cast<float>(std::atan2(0.7, a < 0 ? -1.0 : 1.0));
               return Paint{c, ang};
             });
}

// Mane hair: locks rooted along the crest that arch over it and fall down the right side of
// the neck. Toward its end each lock parts into a few tufts that lift away from the coat and
// stand apart. Painted from the poll toward the rider, so each lock lies over the ends of the
// one before, and each casts a soft shadow on the coat beside it.
struct Lock {
  P2 root, bend, end, flick;  // the body root-bend-end, then the lifted end-flick
  double width;  // heights, at the root
  double tone;   // 0 near-black .. 1 dark brown
  double glint;  // how much the backlight catches it
  double t;      // 0 at the poll .. 1 at the bottom edge
};

std::vector<Lock> make_locks(uint64_t seed) {
  Rng rng(seed ^ 0x6D616E65ull);
  std::vector<Lock> locks;
  const int count = 22;
  for (int i = 0; i < count; ++i) {
    const double u = (i + rng.range(0.0, 0.8)) / count;
    const double y0 = POLL + 0.04 + u * (1.03 - POLL - 0.04);
    const double t = neck_t(y0);
    const double x0 = neck_centre(y0) + rng.range(-0.008, 0.002);
    // The longest hairs reach most of the way down the flank, never past its edge.
    const double reach = std::min((0.07 + 0.15 * t) * rng.range(0.75, 1.2), 0.62 * neck_half(y0));
    const double droop = rng.range(0.6, 1.1) + 0.2 * t;  // how steeply it falls down the side
    const double lift = rng.range(0.1, 0.3);               // how high it arches over the crest
    const P2 root{x0, y0};
    const P2 end{x0 + reach, y0 + reach * droop};
    const P2 bend{x0 + reach * rng.range(0.35, 0.6), y0 - reach * lift};
    // The end turns out and up, away from the coat.
    const P2 flick = end + P2{reach * rng.range(0.1, 0.22), -reach * rng.range(0.05, 0.25)};
    locks.push_back({root, bend, end, flick, (0.013 + 0.016 * t) * rng.range(0.8, 1.25), rng.unit(), rng.unit(), t});
  }
  return locks;
}

// The quadratic a-c-b followed by the straight run b-d.
std::vector<P2> with_tail(P2 a, P2 c, P2 b, P2 d, int n) {
  std::vector<P2> pts = bezier(a, c, b, n);
  for (int i = 1; i <= n / 3; ++i) pts.push_back(b + (d - b) * (static_cast<double>(i) / (n / 3)));
  return pts;
}

void paint_lock(Scene& s, const View& v, const Lock& k, Rng& rng, uint64_t seed) {
  const float depth = HORSE_DEPTH - 0.1f;
  // The lock's shadow on the coat, a little below it.
  const P2 off{0.1 * k.width, 0.5 * k.width};
  draw_band(s, v, bezier(k.root + off, k.bend + off, k.end + off, 10), 1.3 * k.width, 0.4 * k.width, HORSE,
            depth + 0.05f, 0.35, [](double, double) { return rgb8(40, 20, 12); });
  const Rgb base = mix(rgb8(20, 14, 12), rgb8(84, 56, 36), k.tone * k.tone);
  // Backlit hair: the side of each strand turned to the light ahead shines along its length,
  // most where it arches over the crest and near the head, and where a fleck of sun falls.
  const double sheen = (0.35 + 0.65 * smoothstep(0.2, 1.0, k.glint)) * (1.0 - 0.45 * k.t);
  const auto hair = [&](const std::vector<P2>& pts, Rgb col, double along, double across, double gloss) {
    const double round = 1.0 - 0.25 * across * across;
    const double streak = std::exp(-std::pow((across + 0.35) / 0.3, 2)) * smoothstep(0.95, 0.3, along);
    const P2 at = pts[std::min(pts.size() - 1, static_cast<std::size_t>(along * (pts.size() - 1)))];
    const double sun = near_sun(seed, at.x, at.y);
    // Toward their ends the hairs thin out and let the light through: warmer, lighter.
    const Rgb c = mix(col, rgb8(112, 70, 40), (0.3 + 0.3 * sun) * smoothstep(0.5, 1.0, along));
    return c * (round * (0.8 + 0.4 * sun)) + rgb8(236, 176, 104) * (gloss * sheen * streak * (0.25 + 0.7 * sun));
  };
  const std::vector<P2> body = bezier(k.root, k.bend, k.end, 12);
  draw_band(s, v, body, 0.7 * k.width, 0.35 * k.width, MANE, depth, 0.95, [&](double along, double across) {
    // Each lock's underside lies in the shade of its own hair, which parts it from the next.
    return hair(body, base, along, across, 0.3) * (1.0 - 0.55 * smoothstep(0.2, 1.0, across));
  });
  // Tufts: the lock parts at its end into a few that lift apart, each a few strands.
  const int tufts = 2 + static_cast<int>(rng.below(3));
  const P2 dir = (k.end - k.bend) * (1.0 / std::max(len(k.end - k.bend), 1e-9));
  const P2 normal{-dir.y, dir.x};
  const double reach = len(k.end - k.root);
  for (int j = 0; j < tufts; ++j) {
    const double across = tufts == 1 ? 0.0 : (2.0 * j / (tufts - 1) - 1.0);
    const P2 part = normal * (across * reach * rng.range(0.15, 0.35));
    const P2 end = k.end + part * 0.6 + dir * (reach * rng.range(-0.1, 0.15));
    const P2 flick = k.flick + part + P2{0, -reach * rng.range(0.0, 0.2) * (1.0 + across)};
    for (int m = 0; m < 4; ++m) {
      const double a2 = (m + 0.5) / 4 * 2 - 1;
      const P2 root = k.root + normal * (0.4 * a2 * k.width);
      const P2 bend = k.bend + normal * (0.6 * a2 * k.width);
      const P2 wisp = normal * (a2 * k.width * rng.range(0.3, 0.9));
      const std::vector<P2> pts = with_tail(root, bend, end + wisp * 0.5, flick + wisp, 15);
      const Rgb col = mix(base, rgb8(118, 82, 52), std::pow(rng.unit(), 1.5) * 0.7);
      const double w = k.width * rng.range(0.12, 0.22);
      const double gloss = rng.range(0.3, 0.9);
      draw_band(s, v, pts, w, 0.1 * w, MANE, depth, 0.92,
                [&](double along, double a) { return hair(pts, col, along, a, gloss); });
    }
  }
}

void paint_mane(Scene& s, const View& v, uint64_t seed) {
  Rng rng(seed ^ 0x6C6F636Bull);
  for (const Lock& k : make_locks(seed)) paint_lock(s, v, k, rng, seed);
}

struct Ear {
  P2 base, tip;
  double bend;   // sideways curve of the tip, in ear lengths
  double turn;   // -1..1: how far the ear's opening is turned toward the rider, and to which side
};

double ear_width(double u) {
  u = std::clamp(u, 0.0, 1.0);
  return 0.25 * std::pow(1 - std::pow(u, 2.2), 0.8) * (0.75 + 0.25 * std::sin(PI * u));
}

// The ear's own coordinates: `u` 0 at the base .. 1 at the tip, `across` in ear lengths.
struct EarAt {
  double u, across, l;
};
EarAt ear_at(const Ear& e, P2 p) {
  const P2 axis = e.tip - e.base;
  const double l = len(axis);
  const P2 dir = axis * (1.0 / l);
  const double u = dot(p - e.base, dir) / l;
  return {u, cross(dir, p - e.base) / l - e.bend * u * u, l};
}

double ear_sdf(const Ear& e, P2 p) {
  const EarAt q = ear_at(e, p);
  const double side = (std::fabs(q.across) - ear_width(q.u)) * q.l * 0.9;
  const double ends = std::max(-q.u, q.u - 1.0) * q.l;
  return std::max(side, ends);
}

// The opening: a narrower leaf inside the rim, pushed toward the side it is turned to.
double inside_centre(const Ear& e, double u) { return 0.45 * e.turn * ear_width(u); }
double inside_width(const Ear& e, double u) {
  return ear_width(u) * (0.3 + 0.4 * std::fabs(e.turn)) * smoothstep(0.02, 0.2, u) * smoothstep(0.95, 0.7, u);
}
double inside_sdf(const Ear& e, P2 p) {
  const EarAt q = ear_at(e, p);
  const double side = (std::fabs(q.across - inside_centre(e, q.u)) - inside_width(e, q.u)) * q.l * 0.9;
  return std::max(side, std::max(0.06 - q.u, q.u - 0.9) * q.l);
}

void paint_ear(Scene& s, const View& v, const Ear& e, uint64_t seed) {
  const P2 lo{std::min(e.base.x, e.tip.x) - 0.05, e.tip.y - 0.01};
  const P2 hi{std::max(e.base.x, e.tip.x) + 0.05, e.base.y + 0.01};
  const Box box = box_of(v, lo, hi);
  const float ang = static_cast<float>(std::atan2(e.tip.y - e.base.y, e.tip.x - e.base.x));
  // The back of the ear and its rim: coat, darker toward the tip, the outline catching the
  // light from ahead, brightest at the tip where the thin ear lets it through.
  fill_shape(s, v, box, HORSE, HORSE_DEPTH - 0.2f, [&](P2 p) { return ear_sdf(e, p); },
             [&](P2 p, double d, P2 n) {
               const EarAt q = ear_at(e, p);
               const double fur = fbm(seed ^ 33, p.x * 60, p.y * 25, 2);
               Rgb albedo = mix(COAT * 0.95, DARK, 0.8 * smoothstep(0.6, 0.97, q.u));
               albedo = albedo * (0.9 + 0.12 * fur);
               const double sun = near_sun(seed, p.x, p.y);
               Rgb c = light_near(albedo, n, -d, 0.01, 0.9 + 0.6 * sun);
               const double edge = std::exp(std::min(d, 0.0) / 0.0035);
               c = c + rgb8(255, 178, 104) * (edge * (0.15 + 0.7 * smoothstep(0.55, 1.0, q.u)));
               return Paint{c, ang};
             });
  // The opening: pale hair over a dark hollow, deepest low down toward the head.
  fill_shape(s, v, box, HORSE, HORSE_DEPTH - 0.205f, [&](P2 p) { return inside_sdf(e, p); },
             [&](P2 p, double d, P2) {
               const EarAt q = ear_at(e, p);
               const double w = std::max(inside_width(e, q.u), 1e-6);
               const double a = (q.across - inside_centre(e, q.u)) / w;  // -1..1 across the opening
               const double hollow = std::exp(-std::pow(a / 0.55, 2)) * smoothstep(0.85, 0.15, q.u);
               const double fur = fbm(seed ^ 35, p.x * 140, p.y * 50, 2);
               Rgb c = mix(rgb8(150, 112, 82), rgb8(44, 26, 18), 0.8 * hollow);
               // The rim's own shadow along the edge of the opening.
               c = c * (0.85 + 0.15 * fur) * (1.0 - 0.35 * std::exp(std::min(d, 0.0) / 0.003));
               // The sun shows through the thin ear toward its tip.
               c = c + rgb8(240, 150, 80) * (0.25 * smoothstep(0.45, 0.9, q.u));
               return Paint{c, ang};
             });
  // The long pale hairs that guard the opening, growing from its edges toward the middle and
  // up toward the tip.
  Rng rng(seed ^ 0x686169ull);
  const P2 axis = e.tip - e.base;
  const double l = len(axis);
  const P2 dir = axis * (1.0 / l);
  const P2 normal{-dir.y, dir.x};
  const auto at = [&](double u, double across) { return e.base + axis * u + normal * ((across + e.bend * u * u) * l); };
  for (int i = 0; i < 60; ++i) {
    const double u = rng.range(0.12, 0.8);
    const double side = i % 2 == 0 ? 1.0 : -1.0;
    const double w = inside_width(e, u);
    const P2 root = at(u, inside_centre(e, u) + side * w * rng.range(0.8, 1.05));
    const P2 tip = at(u + rng.range(0.08, 0.2), inside_centre(e, u) - side * w * rng.range(-0.2, 0.4));
    const P2 mid = (root + tip) * 0.5 + dir * (l * 0.02);
    const Rgb hair = mix(rgb8(176, 150, 120), rgb8(222, 196, 156), rng.unit());
    draw_band(s, v, bezier(root, mid, tip, 6), 0.0009, 0.0003, HORSE, HORSE_DEPTH - 0.21f, 0.55,
              [&](double along, double) { return hair * (0.75 + 0.3 * along); });
  }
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

// A leather strap of the bridle along `pts`, its face turned up catching the light, a line
// of stitching along it.
void paint_strap(Scene& s, const View& v, const std::vector<P2>& pts, double half, float depth, uint64_t seed) {
  draw_band(s, v, pts, half, half, REIN, depth, 1.0, [&](double along, double across) {
    const P2 at = pts[std::min(pts.size() - 1, static_cast<std::size_t>(along * (pts.size() - 1)))];
    const double sun = near_sun(seed, at.x, at.y);
    const Rgb c = mix(rgb8(44, 26, 17), rgb8(150, 100, 60), smoothstep(0.3, -0.9, across) * (0.45 + 0.4 * sun));
    const double stitch = smoothstep(0.12, 0.0, std::fabs(across + 0.05)) * (0.5 + 0.5 * std::sin(along * 220));
    return c * (1.0 - 0.3 * stitch);
  });
}

// The bridle: the browband across the forehead in front of the ears (mostly hidden by them and
// the poll), and the crownpiece over the poll just behind them.
void paint_browband(Scene& s, const View& v, uint64_t seed) {
  paint_strap(s, v, bezier({-0.062, POLL + 0.02}, {0.004, POLL - 0.014}, {0.072, POLL + 0.018}, 20), 0.0045,
              HORSE_DEPTH - 0.15f, seed);
}
void paint_crownpiece(Scene& s, const View& v, uint64_t seed) {
  paint_strap(s, v, bezier({-0.078, POLL + 0.052}, {0.004, POLL + 0.012}, {0.083, POLL + 0.05}, 20), 0.0068,
              HORSE_DEPTH - 0.3f, seed);
}

}  // namespace

void paint_horse(Scene& s, const View& v, uint64_t seed) {
  paint_neck(s, v, seed);
  paint_mane(s, v, seed);
  paint_browband(s, v, seed);
  // The left ear turns a little toward the rider, the right one listens ahead.
  paint_ear(s, v, Ear{{-0.044, 0.722}, {-0.072, 0.612}, -0.06, 0.7}, seed);
  paint_ear(s, v, Ear{{0.052, 0.72}, {0.071, 0.618}, 0.05, -0.35}, seed ^ 1);
  paint_crownpiece(s, v, seed);
  paint_forelock(s, v, seed);
}

}  // namespace painter
