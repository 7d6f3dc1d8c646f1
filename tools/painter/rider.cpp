// The rider's share of the view: two gloved fists at the bottom, thumbs up, the reins running
// from them forward along the neck, and the sleeves of a tweed jacket below.
#include <cmath>

#include "lighting.h"
#include "mathx.h"
#include "noise.h"
#include "shapes.h"

namespace painter {
namespace {

constexpr float kRiderDepth = 0.6f;  // metres from the eye

const Rgb kGloveLeather = rgb8(180, 108, 56);  // tan riding gloves
const Rgb kTweed = rgb8(64, 66, 50);

struct Hand {
  P2 centre;     // heights
  double turn;   // radians; tops lean toward the neck
  double mirror; // +1 left hand, -1 right hand: local x points toward the horse's crest
};

P2 to_local(const Hand& h, P2 p) {
  const P2 d = p - h.centre;
  const double c = std::cos(h.turn), s = std::sin(h.turn);
  return {h.mirror * (c * d.x + s * d.y), -s * d.x + c * d.y};
}
P2 to_world(const Hand& h, P2 q) {
  const double c = std::cos(h.turn), s = std::sin(h.turn);
  const double lx = q.x * h.mirror;
  return h.centre + P2{c * lx - s * q.y, s * lx + c * q.y};
}

double box_sdf(P2 q, P2 half, double round) {
  const P2 d{std::fabs(q.x) - half.x + round, std::fabs(q.y) - half.y + round};
  return std::hypot(std::max(d.x, 0.0), std::max(d.y, 0.0)) + std::min(std::max(d.x, d.y), 0.0) - round;
}

double capsule_sdf(P2 q, P2 a, P2 b, double r) {
  const P2 d = b - a;
  const double k = std::clamp(dot(q - a, d) / dot(d, d), 0.0, 1.0);
  return len(q - (a + d * k)) - r;
}

// The fist in its own frame (heights; y down toward the rider, x toward the horse's crest),
// seen from above and behind: the back of the glove, a row of knuckles across its front, the
// curled fingers beyond them, the thumb along the inner edge pointing forward over the rein.
struct FistPart {
  double d;  // signed distance, heights
  double h;  // height of the surface above the picture plane, heights
};

constexpr int kFingers = 4;
constexpr double kKnuckleY = -0.03;
double finger_x(int k) { return -0.044 + 0.025 * k; }  // outer (little finger) to inner (index)

// Height of a round-topped part of radius r whose outline lies at signed distance d.
double dome(double d, double r) {
  const double s = std::max(d + r, 0.0);  // distance from the part's ridge, 0 on its flat top
  return std::sqrt(std::max(0.0, r * r - s * s));
}

double bump(P2 q, P2 at, double sigma) {
  const P2 o = q - at;
  return std::exp(-dot(o, o) / (2 * sigma * sigma));
}

// Back of the hand and the glove's cuff in one padded mass, wider across the knuckles.
FistPart body(P2 q) {
  const double taper = 0.011 * clamp01((q.y - kKnuckleY) / 0.09);
  const double d = box_sdf(q - P2{-0.01 + 0.4 * taper, 0.026}, {0.053 - taper, 0.06}, 0.038);
  double h = 0.012 + dome(d, 0.034);
  for (int k = 0; k < kFingers; ++k)  // the knuckles stand up in a row
    h += 0.0075 * bump(q, {finger_x(k), kKnuckleY + 0.0025 * std::fabs(k - 1.6)}, 0.0085);
  // The tendons fan out from the wrist to the knuckles.
  for (int k = 0; k < kFingers; ++k) {
    const double x = finger_x(k) * (0.55 + 0.45 * clamp01((0.05 - q.y) / 0.08));
    h += 0.0012 * std::exp(-(q.x - x) * (q.x - x) / (2 * 0.004 * 0.004)) * smoothstep(0.055, 0.0, q.y) *
         smoothstep(kKnuckleY - 0.005, kKnuckleY + 0.012, q.y);
  }
  // A fold round the wrist where the cuff gathers.
  h -= 0.003 * std::exp(-std::pow((q.y - 0.058) / 0.005, 2));
  return {d, h};
}

FistPart finger(P2 q, int k) {
  // The curled fingers beyond the knuckles, turning down and away toward the neck.
  const double r = 0.0128 - 0.0004 * (kFingers - 1 - k);
  const double x = finger_x(k) + 0.001 * k;
  const double d = capsule_sdf(q, {x, kKnuckleY}, {x + 0.001, kKnuckleY - 0.013 + 0.0015 * (3 - k)}, r);
  return {d, 0.02 + dome(d, r)};
}

FistPart thumb(P2 q) {
  // Broad where it springs from the hand, rounder toward the tip.
  const double t = clamp01((0.03 - q.y) / 0.082);
  const double r = 0.019 - 0.005 * t;
  const double d = capsule_sdf(q, {0.034, 0.03}, {0.039, -0.046}, 0.0) - r;
  return {d, 0.03 + dome(d, r)};
}

// The whole fist: outline and surface height, parts joined softly like padded leather.
FistPart fist(P2 q) {
  FistPart f = body(q);
  const auto join = [&f](FistPart p, double k, double kh) {
    f = {smin(f.d, p.d, k), -smin(-f.h, -p.h, kh)};
  };
  for (int k = 0; k < kFingers; ++k) join(finger(q, k), 0.005, 0.01);
  join(thumb(q), 0.006, 0.008);
  return f;
}

// Stitching on the back of the glove, from the cuff toward the gaps between the knuckles.
double stitches(P2 q) {
  double s = 0;
  for (int k = 0; k + 1 < kFingers; ++k) {
    const double x = 0.5 * (finger_x(k) + finger_x(k + 1)) - 0.002;
    const double line = smoothstep(0.0016, 0.0, std::fabs(q.x - x - 0.05 * (q.y - 0.02) * (k - 1)));
    s += line * smoothstep(0.06, 0.03, q.y) * smoothstep(kKnuckleY + 0.01, kKnuckleY + 0.03, q.y);
  }
  return std::min(s, 1.0);
}

Rgb shade_glove(const Hand& h, P2 p, double d, double e, uint64_t seed, float* angle) {
  const P2 q = to_local(h, p);
  const auto ht = [&](P2 o) { return fist(to_local(h, p + o)).h; };
  const double h0 = ht({0, 0});
  const double hx = ht({e, 0}), hxm = ht({-e, 0}), hy = ht({0, e}), hym = ht({0, -e});
  const P2 g{(hx - hxm) / (2 * e), (hy - hym) / (2 * e)};
  const double nl = std::sqrt(g.x * g.x + g.y * g.y + 1.0);
  const double nx = -g.x / nl, ny = -g.y / nl, nz = 1.0 / nl;
  // Creases between the fingers and under the knuckles are concave and darken; the tops of
  // the knuckles and the thumb are convex and shine.
  const double curve = (hx + hxm + hy + hym - 4 * h0) / (e * e);
  const double cavity = smoothstep(15.0, 120.0, curve);
  const double bulge = smoothstep(0.0, -80.0, curve);
  const double grain = fbm(seed ^ 43, q.x * 500, q.y * 500, 2);
  const double wrinkle = noise2(seed ^ 44, q.x * 90, q.y * 260) * smoothstep(0.0, 0.03, q.y) * smoothstep(0.07, 0.05, q.y);
  Rgb albedo = kGloveLeather * (0.94 + 0.08 * grain + 0.08 * wrinkle);
  albedo = albedo * (1.0 - 0.4 * cavity - 0.15 * stitches(q));
  albedo = albedo * (1.0 - 0.3 * smoothstep(0.003, 0.0, std::fabs(q.y - 0.064)));  // the cuff's welt
  Rgb c = light_normal(albedo, nx, ny, nz, 1.3);
  // Near its outline the glove rolls away from the eye into shadow.
  const double rim = std::exp(std::min(d, 0.0) / 0.003);
  c = c * (1.0 - 0.25 * rim);
  // Leather sheen: the half vector between the eye and the bright sky ahead and above.
  const double specular = std::pow(std::max(0.0, -0.55 * ny + 0.83 * nz), 14.0);
  c = c + rgb8(255, 226, 180) * (0.28 * specular * (0.5 + 0.5 * bulge) * (1 - rim));
  *angle = static_cast<float>(std::atan2(-g.x, g.y));
  return c;
}

void paint_hand(Scene& s, const View& v, const Hand& h, uint64_t seed) {
  // Sleeve first: it runs from the wrist out of the bottom of the picture, its opening curving
  // round the cuff of the glove.
  const P2 wrist = to_world(h, {-0.01, 0.07});
  const auto sleeve = [&](P2 p) {
    const double t = (p.y - wrist.y) / 0.2;
    const double half = 0.07 + 0.05 * std::max(t, 0.0);
    const double cx = wrist.x - h.mirror * 0.04 * std::max(t, 0.0);
    const double a = clamp01(std::fabs(p.x - cx) / half);
    return std::max(std::fabs(p.x - cx) - half, wrist.y + 0.018 * a * a - p.y);
  };
  fill_shape(s, v, box_of(v, wrist - P2{0.2, 0.02}, wrist + P2{0.2, 0.3}), kSleeve, kRiderDepth + 0.05f, sleeve,
             [&](P2 p, double d, P2 n) {
               const double weave = noise2(seed ^ 41, p.x * 420, p.y * 420) * 0.5 + fbm(seed ^ 42, p.x * 40, p.y * 40, 3) * 0.5;
               // Soft folds across the sleeve where the elbow bends.
               const double fold = std::sin((p.y - wrist.y) * 160 + 2 * fbm(seed ^ 45, p.x * 12, p.y * 6, 2));
               Rgb c = light_near(kTweed * (0.9 + 0.15 * weave) * (0.9 + 0.12 * fold), n, -d, 0.03, 0.6);
               return Paint{c, static_cast<float>(kPi / 2)};
             });
  const P2 lo = h.centre - P2{0.12, 0.12}, hi = h.centre + P2{0.12, 0.16};
  const double e = std::max(1.5 * v.pixel(), 0.0015);  // heights: step for the surface's slope
  fill_shape(s, v, box_of(v, lo, hi), kGlove, kRiderDepth, [&](P2 p) { return fist(to_local(h, p)).d; },
             [&](P2 p, double d, P2) {
               float angle = 0;
               const Rgb c = shade_glove(h, p, d, e, seed, &angle);
               return Paint{c, angle};
             });
}

// A rein from under the thumb forward to the side of the neck, where it passes out of sight.
void paint_rein(Scene& s, const View& v, P2 from, P2 bend, P2 to) {
  draw_band(s, v, bezier(from, bend, to, 24), 0.0095, 0.0045, kRein, kRiderDepth + 0.1f, 1.0,
            [](double along, double across) {
              Rgb c = mix(rgb8(46, 28, 18), rgb8(196, 140, 84), smoothstep(0.2, -0.9, across) * 0.8);
              return c * (1.0 - 0.35 * smoothstep(0.6, 1.0, along));
            });
}

}  // namespace

void paint_rider(Scene& s, const View& v, uint64_t seed) {
  const Hand left{{-0.15, 0.9}, 0.22, 1.0};
  const Hand right{{0.16, 0.905}, -0.18, -1.0};
  paint_rein(s, v, to_world(left, {0.041, -0.052}), {-0.085, 0.8}, {-0.058, 0.752});
  paint_rein(s, v, to_world(right, {0.041, -0.052}), {0.1, 0.8}, {0.066, 0.755});
  paint_hand(s, v, left, seed);
  paint_hand(s, v, right, seed ^ 7);
}

}  // namespace painter
