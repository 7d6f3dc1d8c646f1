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

const Rgb kGloveTan = rgb8(58, 44, 36);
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

// The fist in its own frame: y down, x toward the crest; about 0.13 × 0.1 heights.
double fist_sdf(P2 q) {
  double d = box_sdf(q - P2{0, 0.004}, {0.062, 0.044}, 0.032);
  for (int k = 0; k < 4; ++k)  // the row of knuckles along the top
    d = smin(d, len(q - P2{-0.046 + 0.027 * k, -0.034}) - 0.015, 0.02);
  d = smin(d, capsule_sdf(q, {0.026, -0.03}, {0.046, -0.066}, 0.016), 0.018);  // thumb on top
  d = smin(d, box_sdf(q - P2{-0.008, 0.09}, {0.05, 0.06}, 0.03), 0.02);     // wrist
  return d;
}

void paint_hand(Scene& s, const View& v, const Hand& h, uint64_t seed) {
  // Sleeve first: it runs from the wrist out of the bottom of the picture.
  const P2 cuff = to_world(h, {-0.01, 0.1});
  const auto sleeve = [&](P2 p) {
    const double t = (p.y - cuff.y) / 0.2;
    const double half = 0.072 + 0.05 * std::max(t, 0.0);
    const double cx = cuff.x - h.mirror * 0.04 * std::max(t, 0.0);
    return std::max(std::fabs(p.x - cx) - half, cuff.y - p.y);
  };
  fill_shape(s, v, box_of(v, cuff - P2{0.2, 0.02}, cuff + P2{0.2, 0.3}), kSleeve, kRiderDepth + 0.05f, sleeve,
             [&](P2 p, double d, P2 n) {
               const double weave = noise2(seed ^ 41, p.x * 420, p.y * 420) * 0.5 + fbm(seed ^ 42, p.x * 40, p.y * 40, 3) * 0.5;
               const Rgb c = light_near(kTweed * (0.9 + 0.15 * weave), n, -d, 0.03, 0.6);
               return Paint{c, static_cast<float>(kPi / 2)};
             });
  const P2 lo = h.centre - P2{0.12, 0.12}, hi = h.centre + P2{0.12, 0.2};
  fill_shape(s, v, box_of(v, lo, hi), kGlove, kRiderDepth, [&](P2 p) { return fist_sdf(to_local(h, p)); },
             [&](P2 p, double d, P2 n) {
               const P2 q = to_local(h, p);
               const double crease = smoothstep(0.006, 0.0, std::fabs(q.y + 0.016 - 0.01 * std::sin(q.x * 60))) *
                                     smoothstep(0.0, 0.02, -q.x + 0.02);
               const double seam = smoothstep(0.003, 0.0, std::fabs(std::fmod(q.x + 0.2, 0.024) - 0.012)) *
                                   smoothstep(-0.02, 0.02, q.y) * smoothstep(0.07, 0.03, q.y) * 0.5;
               // Gaps between the curled fingers, below the knuckles.
               const double fingers = smoothstep(0.004, 0.0, std::fabs(std::fmod(q.x + 0.2595, 0.027) - 0.0135)) *
                                      smoothstep(-0.03, -0.015, q.y) * smoothstep(0.02, -0.005, q.y) *
                                      smoothstep(0.02, 0.0, q.x);
               const double knuckle = smoothstep(0.02, 0.0, std::fabs(q.y + 0.036)) * smoothstep(0.02, -0.01, q.x);
               Rgb albedo = kGloveTan * (1.0 - 0.35 * crease - 0.25 * seam - 0.5 * fingers + 0.35 * knuckle);
               Rgb c = light_near(albedo, n, -d, 0.02, 1.0);
               // Leather sheen facing the bright far end.
               c = c + rgb8(255, 220, 170) * (0.22 * smoothstep(0.3, 0.9, -n.y) * std::exp(d / 0.01));
               return Paint{c, static_cast<float>(std::atan2(n.x, -n.y))};
             });
}

// A rein from the thumb forward to the side of the neck, where it passes out of sight.
void paint_rein(Scene& s, const View& v, P2 from, P2 bend, P2 to) {
  draw_band(s, v, bezier(from, bend, to, 24), 0.0095, 0.0045, kRein, kRiderDepth + 0.1f, 1.0,
            [](double along, double across) {
              Rgb c = mix(rgb8(46, 28, 18), rgb8(196, 140, 84), smoothstep(0.2, -0.9, across) * 0.8);
              return c * (1.0 - 0.35 * smoothstep(0.6, 1.0, along));
            });
}

}  // namespace

void paint_rider(Scene& s, const View& v, uint64_t seed) {
  const Hand left{{-0.15, 0.925}, 0.22, 1.0};
  const Hand right{{0.16, 0.93}, -0.18, -1.0};
  paint_rein(s, v, to_world(left, {0.045, -0.07}), {-0.085, 0.8}, {-0.058, 0.752});
  paint_rein(s, v, to_world(right, {0.045, -0.07}), {0.1, 0.8}, {0.066, 0.755});
  paint_hand(s, v, left, seed);
  paint_hand(s, v, right, seed ^ 7);
}

}  // namespace painter
