// The horse seen from the saddle: the neck swelling from the throat to the shoulders at the
// bottom edge, its crest bowed, the mane falling to the right in locks, the poll with its
// forelock, the head going down and away between two ears against the bright path, the bridle.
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
constexpr double POLL = 0.64;       // heights: top of the poll between the ears

const Rgb COAT = rgb8(112, 58, 32);   // bay
const Rgb DARK = rgb8(34, 24, 20);    // mane, ear tips

double neck_t(double y) { return (y - POLL) / (1.0 - POLL); }
// The crest bows a little to the left between the poll and the withers: the horse carries
// its head a touch to the right, toward the side its mane falls to.
double neck_centre(double y) {
  const double t = clamp01(neck_t(y));
  return 0.004 - 0.024 * std::sin(PI * t) + 0.014 * t;
}
// Half the neck's width (heights): the jowls just behind the ears, the throat narrow behind
// them, then the neck swelling out in a curve to its full width and flaring again into the
// shoulders at the bottom edge.
double neck_half(double y) {
  const double t = std::max(0.0, neck_t(y));
  return 0.072 + 0.24 * smoothstep(0.06, 0.7, t) + 0.12 * t * t + 0.018 * std::exp(-std::pow((t - 0.05) / 0.05, 2));
}

double neck_sdf(P2 p) {
  const double side = (std::fabs(p.x - neck_centre(p.y)) - neck_half(p.y)) / 1.25;
  const double body = std::max(side, POLL + 0.02 - p.y);
  // The poll: a rounded top between the ears.
  const double cap = (std::hypot((p.x - 0.004) / 0.074, (p.y - (POLL + 0.02)) / 0.026) - 1.0) * 0.026;
  return smin(body, cap, 0.01);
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
               // The long muscle under the crest swells on either side of it, its edge a soft
               // groove a third of the way down each flank.
               const double groove = std::exp(-std::pow((std::fabs(a) - 0.62) / 0.12, 2)) * smoothstep(0.05, 0.3, t);
               const Rgb albedo = mix(COAT, rgb8(150, 86, 44), 0.5 + 0.5 * muscle);
               double nx, ny, nz;
               neck_normal(a + 0.12 * muscle + 0.18 * groove * (a < 0 ? -1 : 1), t, nx, ny, nz);
               const double sun = near_sun(seed, p.x, p.y);
               Rgb c = light_normal(albedo, nx, ny, nz, 0.1 + 1.5 * sun);
               // The short summer coat shines where it faces the bright sky ahead: along the crest.
               const double sheen = std::pow(std::max(0.0, -ny), 10.0);
               c = c + rgb8(255, 214, 160) * (sheen * (0.06 + 0.3 * sun) * (1.0 - 0.4 * t));
               // The flanks fall away out of sight; the shoulders at the bottom edge are in the
               // rider's own shadow; the throat under the jowls is in the head's.
               const double throat = std::exp(-std::pow((t - 0.16) / 0.08, 2)) * smoothstep(0.4, 1.0, std::fabs(a));
               c = c * (1.0 - 0.35 * smoothstep(0.6, 1.0, std::fabs(a)) - 0.25 * smoothstep(0.75, 1.0, t) -
                        0.25 * throat - 0.12 * groove);
               const float ang = static_cast<float>(std::atan2(0.7, a < 0 ? -1.0 : 1.0));
               return Paint{c, ang};
             });
}

// The head beyond the poll, going down and away: the forehead between the ears, the face
// narrowing toward a muzzle that drops out of sight, the eyes bulging at either side just
// beyond the ears' bases. It lies beyond the neck and under the ears.
constexpr double FACE_END = POLL - 0.058;  // heights: where the face drops out of sight

double face_half(double y) {
  const double u = clamp01((POLL + 0.02 - y) / (POLL + 0.02 - FACE_END));  // 0 at the poll .. 1 at the end
  return 0.06 - 0.03 * u;
}

double face_sdf(P2 p) {
  const double u = (POLL + 0.02 - p.y) / (POLL + 0.02 - FACE_END);
  const double side = (std::fabs(p.x - 0.006) - face_half(p.y)) * 0.95;
  // The far end is round, as the face turns down there.
  const double end = std::hypot((p.x - 0.006) / 0.03, (p.y - (FACE_END + 0.018)) / 0.018) - 1.0;
  const double body = u > 0.7 ? std::min(std::max(side, FACE_END + 0.018 - p.y), end * 0.018) : side;
  const double near = p.y - (POLL + 0.03);
  double d = std::max(body, near);
  // The eyes: round bulges at the sides of the forehead.
  for (double sx : {-1.0, 1.0})
    d = smin(d, std::hypot(p.x - (0.006 + sx * 0.06), p.y - (POLL - 0.004)) - 0.013, 0.008);
  return d;
}

void paint_head(Scene& s, const View& v, uint64_t seed) {
  fill_shape(s, v, box_of(v, {-0.1, FACE_END - 0.01}, {0.1, POLL + 0.04}), HORSE, HORSE_DEPTH + 0.25f, face_sdf,
             [&](P2 p, double d, P2) {
               const double u = clamp01((POLL + 0.02 - p.y) / (POLL + 0.02 - FACE_END));
               const double a = (p.x - 0.006) / face_half(p.y);
               const double fur = fbm(seed ^ 37, p.x * 90, p.y * 40, 2);
               // The forehead faces the sky; the face beyond it turns down and away, and its
               // sides turn down to the cheeks.
               const double down = 0.3 + 1.1 * u * u;  // radians the surface has turned from the sky
               const double ac = std::clamp(a, -1.0, 1.0);
               const double nx = 0.8 * ac, ny = -std::cos(down) * std::sqrt(1 - 0.64 * ac * ac), nz = std::sin(down);
               const double sun = near_sun(seed, p.x, p.y);
               Rgb c = light_normal(COAT * (0.92 + 0.1 * fur), nx, ny, nz, 0.2 + 1.2 * sun);
               // A narrow white blaze runs down the middle of the face.
               const double blaze = smoothstep(0.22, 0.1, std::fabs(a + 0.05 * fbm(seed ^ 38, p.y * 60, 0.0, 2))) *
                                    smoothstep(0.25, 0.45, u);
               c = mix(c, rgb8(206, 196, 178) * (0.75 + 0.35 * sun) * (1.0 - 0.3 * u), 0.85 * blaze);
               // The eyes: dark, with the sky caught in each.
               for (double sx : {-1.0, 1.0}) {
                 const double e = std::hypot(p.x - (0.006 + sx * 0.064), p.y - (POLL - 0.006));
                 c = mix(c, rgb8(20, 14, 12), smoothstep(0.009, 0.006, e));
                 c = c + rgb8(170, 180, 170) * (0.5 * smoothstep(0.003, 0.001, std::hypot(p.x - (0.006 + sx * 0.062), p.y - (POLL - 0.009))));
               }
               // The outline against the path darkens as the surface turns away there.
               c = c * (1.0 - 0.3 * std::exp(std::min(d, 0.0) / 0.004));
               return Paint{c, static_cast<float>(-PI / 2)};
             });
}

// The mane: a mass of dark hair lying over the crest and falling down the right side of the
// neck, its strands running down and back toward the rider. At its lower edge the hair parts
// into locks that end in points, and their ends lift away from the coat and stand apart.
// Painted as a painter would: the mass first, then the locks over it, then loose strands.
constexpr double MANE_FALL = 0.62;  // slope of the hair down the side: picture y per x

// How far down the side the hair reaches at height y, before its locks' points.
double mane_reach(double y) { return 0.025 + 0.08 * std::max(0.0, neck_t(y)); }

// Picture direction of the hair at a point `along` (0 at the crest .. 1 at the ends): down the
// side, curling further down toward the ends.
P2 hair_dir(double along) {
  const P2 d{1.0, MANE_FALL + 0.5 * along};
  return d * (1.0 / len(d));
}

// The side of the neck the hair lies on turns away from the eye, so the hair darkens toward
// its ends; in a fleck of sun it glows warm along the strands that face the light.
Rgb hair_color(Rgb base, double along, double across, double gloss, double sun) {
  const double streak = std::exp(-std::pow((across + 0.3) / 0.35, 2));
  const Rgb c = base * (1.0 - 0.35 * along) * (0.75 + 0.55 * sun);
  return c + rgb8(226, 164, 96) * (gloss * streak * (0.12 + 0.55 * sun) * (1.0 - 0.5 * along));
}

void paint_mane_mass(Scene& s, const View& v, uint64_t seed) {
  const float depth = HORSE_DEPTH - 0.1f;
  const auto sdf = [&](P2 p) {
    const double c = neck_centre(p.y) - 0.004;
    const double d = p.x - c;  // how far a point lies from the crest down the side
    const double inner = -d - 0.006;
    // The edge where the locks come out from under it is ragged.
    const double root_y = p.y - MANE_FALL * std::max(d, 0.0);
    const double outer = d - mane_reach(root_y) * (0.6 + 0.3 * noise2(seed ^ 52, root_y * 90, 0.5));
    return std::max(std::max(inner, outer), POLL + 0.035 - p.y);
  };
  fill_shape(s, v, box_of(v, {-0.1, POLL}, {0.35, 1.01}), MANE, depth, sdf, [&](P2 p, double, P2) {
    const double d = p.x - (neck_centre(p.y) - 0.004);
    const double along = clamp01(d / mane_reach(p.y));
    const P2 dir = hair_dir(along);
    // Hair texture: fine noise stretched along the strands.
    const double u = dot(p, dir), w = cross(dir, p);
    const double strands = fbm(seed ^ 51, u * 30, w * 600, 3);
    const Rgb base = mix(rgb8(18, 13, 11), rgb8(70, 46, 30), 0.5 + 0.5 * strands);
    const Rgb c = hair_color(base, along, strands, 0.5 + 0.5 * strands, near_sun(seed, p.x, p.y));
    return Paint{c, static_cast<float>(std::atan2(dir.y, dir.x))};
  });
}

// A lock: a tapering tuft from under the mass to a point, curling down and lifting at its end.
struct Lock {
  std::vector<P2> pts;  // root to tip
  double width;         // heights, at the root
  Rgb base;
  double gloss;
};

Lock make_lock(P2 root, double length, double width, Rgb base, double lift, Rng& rng) {
  const P2 d0 = hair_dir(0.0), d1 = hair_dir(1.0);
  const P2 bend = root + d0 * (0.6 * length);
  // The end turns outward and up, away from the coat.
  const P2 tip = bend + P2{d1.x, d1.y - lift} * (0.5 * length);
  return {bezier(root, bend, tip, 14), width, base, rng.range(0.4, 1.0)};
}

void paint_lock(Scene& s, const View& v, const Lock& k, uint64_t seed) {
  const float depth = HORSE_DEPTH - 0.06f;
  // The lock's shadow on the coat below it.
  const P2 off{0.15 * k.width, 0.6 * k.width};
  std::vector<P2> shadow;
  for (const P2& q : k.pts) shadow.push_back(q + off);
  draw_band(s, v, shadow, 0.7 * k.width, 0.3 * k.width, MANE, depth + 0.01f, 0.4,
            [](double, double) { return rgb8(22, 12, 8); });
  draw_band(s, v, k.pts, k.width, 0.12 * k.width, MANE, depth, 0.95, [&](double along, double across) {
    const P2 at = k.pts[std::min(k.pts.size() - 1, static_cast<std::size_t>(along * (k.pts.size() - 1)))];
    const double sun = near_sun(seed, at.x, at.y);
    // Its lifted end is thin enough for the light from ahead to come through, warm.
    const Rgb c = hair_color(k.base, 0.7 * along, across, k.gloss, sun);
    return mix(c, rgb8(150, 96, 52) * (0.6 + 0.6 * sun), 0.6 * smoothstep(0.55, 1.0, along));
  });
}

// Loose strands lying over the mass that part from a lock toward its end and run on past it.
void paint_strays(Scene& s, const View& v, const Lock& k, uint64_t seed, Rng& rng) {
  const P2 d1 = hair_dir(1.0);
  const P2 n{-d1.y, d1.x};
  const P2 root = k.pts.front(), bend = k.pts[k.pts.size() / 2], tip = k.pts.back();
  const double length = len(tip - root);
  for (int j = 0; j < 3; ++j) {
    const double a = rng.range(-1.0, 1.0);
    const P2 end = tip + n * (a * k.width * rng.range(1.0, 2.5)) + d1 * (length * rng.range(0.0, 0.15));
    const std::vector<P2> hair = bezier(root + n * (0.5 * a * k.width), bend + n * (0.8 * a * k.width), end, 12);
    const double w = k.width * rng.range(0.08, 0.14);
    draw_band(s, v, hair, w, 0.2 * w, MANE, HORSE_DEPTH - 0.11f, 0.85, [&](double along, double across) {
      return hair_color(k.base * 1.2, 0.7 * along, across, k.gloss, near_sun(seed, end.x, end.y));
    });
  }
}

void paint_mane(Scene& s, const View& v, uint64_t seed) {
  Rng rng(seed ^ 0x6D616E65ull);
  // Locks from the poll toward the rider, so each lies over the one before; their roots are
  // hidden under the mass of hair on the crest, which is painted nearer than they are.
  std::vector<Lock> locks;
  const int count = 22;
  for (int i = 0; i < count; ++i) {
    const double y = POLL + 0.045 + (i + rng.range(0.0, 0.8)) / count * (1.02 - POLL - 0.045);
    const P2 root{neck_centre(y) + 0.01, y};
    const double length = mane_reach(y) * rng.range(1.6, 2.6) / hair_dir(0.5).x;
    const double width = (0.011 + 0.014 * neck_t(y)) * rng.range(0.7, 1.3);
    const Rgb base = mix(rgb8(16, 11, 9), rgb8(88, 58, 36), std::pow(rng.unit(), 2.0));
    locks.push_back(make_lock(root, length, width, base, rng.range(0.05, 0.5), rng));
  }
  for (const Lock& k : locks) paint_lock(s, v, k, seed);
  paint_mane_mass(s, v, seed);
  for (const Lock& k : locks) paint_strays(s, v, k, seed, rng);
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
  // The back of the ear and its rim: coat, darker toward the tip. The sun stands ahead, beyond
  // the ear, so the thin rim glows warm all round the outline, most at the tip.
  fill_shape(s, v, box, EAR, HORSE_DEPTH - 0.2f, [&](P2 p) { return ear_sdf(e, p); },
             [&](P2 p, double d, P2 n) {
               const EarAt q = ear_at(e, p);
               const double fur = fbm(seed ^ 33, p.x * 60, p.y * 25, 2);
               Rgb albedo = mix(COAT * 0.95, DARK, 0.8 * smoothstep(0.6, 0.97, q.u));
               albedo = albedo * (0.9 + 0.12 * fur);
               const double sun = near_sun(seed, p.x, p.y);
               Rgb c = light_near(albedo, n, -d, 0.01, 0.9 + 0.6 * sun);
               const double edge = std::exp(std::min(d, 0.0) / 0.003);
               const double facing = 0.6 + 0.4 * std::max(0.0, -n.y);  // the outline that faces the light
               c = c + rgb8(255, 184, 110) * (edge * facing * (0.35 + 0.65 * smoothstep(0.5, 1.0, q.u)));
               return Paint{c, ang};
             });
  // The opening: a soft fleece of pale hair over a dark hollow that is deepest low down toward
  // the head; the hair lies along the ear, combed toward the tip.
  const P2 axis = e.tip - e.base;
  const double l = len(axis);
  const P2 dir = axis * (1.0 / l);
  fill_shape(s, v, box, EAR, HORSE_DEPTH - 0.205f, [&](P2 p) { return inside_sdf(e, p); },
             [&](P2 p, double d, P2) {
               const EarAt q = ear_at(e, p);
               const double w = std::max(inside_width(e, q.u), 1e-6);
               const double a = (q.across - inside_centre(e, q.u)) / w;  // -1..1 across the opening
               const double hollow = std::exp(-std::pow(a / 0.6, 2)) * smoothstep(0.85, 0.2, q.u);
               // Fleece: noise drawn out along the ear, fine across it.
               const double along = dot(p - e.base, dir), across = cross(dir, p - e.base);
               const double fleece = fbm(seed ^ 35, along * 90, across * 700, 3);
               const double tufts = fbm(seed ^ 36, along * 30, across * 160, 2);
               // The hair is palest at the edges, where it catches the light over the rim.
               const double edge_hair = smoothstep(0.3, 0.95, std::fabs(a));
               Rgb c = mix(rgb8(116, 82, 58), rgb8(206, 170, 128), 0.55 * edge_hair + 0.25 * (0.5 + 0.5 * tufts));
               c = mix(c, rgb8(40, 24, 16), 0.9 * hollow * (0.8 + 0.2 * fleece));
               c = c * (0.88 + 0.16 * fleece);
               // The rim's own soft shadow falls inside the opening along its edge.
               c = c * (1.0 - 0.25 * std::exp(std::min(d, 0.0) / 0.002));
               // The sun shows through the thin ear toward its tip.
               c = c + rgb8(240, 150, 80) * (0.16 * smoothstep(0.45, 0.9, q.u));
               return Paint{c, ang};
             });
  // A few long hairs spill over the inner rim, lying along the ear and lifting at their ends.
  Rng rng(seed ^ 0x686169ull);
  const P2 normal{-dir.y, dir.x};
  const auto at = [&](double u, double across) { return e.base + axis * u + normal * ((across + e.bend * u * u) * l); };
  for (int i = 0; i < 40; ++i) {
    const double u = rng.range(0.15, 0.7);
    const double side = i % 2 == 0 ? 1.0 : -1.0;
    const double w = inside_width(e, u);
    const double u1 = u + rng.range(0.12, 0.22);
    const P2 root = at(u, inside_centre(e, u) + side * w * rng.range(0.5, 0.95));
    const P2 tip = at(u1, inside_centre(e, u1) + side * inside_width(e, u1) * rng.range(0.9, 1.25));
    const P2 mid = (root + tip) * 0.5 + normal * (side * l * 0.004);
    const Rgb hair = mix(rgb8(176, 146, 112), rgb8(236, 206, 164), rng.unit());
    draw_band(s, v, bezier(root, mid, tip, 6), 0.0007, 0.0002, EAR, HORSE_DEPTH - 0.21f, 0.45,
              [&](double t, double) { return hair * (0.8 + 0.25 * t); });
  }
}

void paint_forelock(Scene& s, const View& v, uint64_t seed) {
  Rng rng(seed ^ 0x666F72ull);
  // From the poll forward over the forehead, between the ears, parting a little to the left;
  // the ends lie on the face as it goes down and away.
  for (int i = 0; i < 44; ++i) {
    const double x0 = rng.range(-0.026, 0.03);
    const P2 a{x0, POLL + 0.03 + rng.range(-0.005, 0.008)};
    const P2 b{0.006 + x0 * 0.55 - 0.006 + rng.range(-0.01, 0.01), POLL - rng.range(0.012, 0.034)};
    const P2 c{(a.x + b.x) / 2 + rng.range(-0.01, 0.01), (a.y + b.y) / 2};
    const double glint = rng.unit();
    draw_band(s, v, bezier(a, c, b, 8), rng.range(0.0025, 0.0048), 0.0008, MANE, HORSE_DEPTH - 0.25f, 0.9,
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
  paint_head(s, v, seed);
  paint_neck(s, v, seed);
  paint_mane(s, v, seed);
  paint_browband(s, v, seed);
  // The left ear turns a little toward the rider, the right one listens ahead.
  paint_ear(s, v, Ear{{-0.046, 0.668}, {-0.074, 0.556}, -0.06, 0.7}, seed);
  paint_ear(s, v, Ear{{0.054, 0.666}, {0.073, 0.562}, 0.05, -0.35}, seed ^ 1);
  paint_crownpiece(s, v, seed);
  paint_forelock(s, v, seed);
}

}  // namespace painter
