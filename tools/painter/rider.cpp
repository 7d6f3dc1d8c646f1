// The rider's share of the view: two fists in pale doeskin gloves over the neck, thumbs up, the
// reins running from them forward along the neck to the bit, and the sleeves of a tweed jacket
// below, creased where the elbows bend.
#include <cmath>

#include "lighting.h"
#include "near_light.h"
#include "mathx.h"
#include "noise.h"
#include "random.h"
#include "shapes.h"

namespace painter {
namespace {

constexpr float RIDER_DEPTH = 0.6f;  // metres from the eye

// Pale doeskin, so the fists stand apart from the bay coat and the near-black mane alike.
const Rgb GLOVE_LEATHER = rgb8(226, 190, 138);
const Rgb TWEED = rgb8(64, 66, 50);

struct Hand {
  P2 centre;     // heights
  double turn;   // radians; tops lean toward the neck
  double mirror; // +1 left hand, -1 right hand: local x points toward the horse's crest
  P2 bit_side;   // heights: where the rein from the bit passes out of sight beside the neck
  uint64_t seed;
  double grip;   // 0 .. 1: how tightly the fingers close, so no two fists are alike
  uint64_t plate;  // the painting's seed: one field of sunlight falls over both fists and the horse
  double size;     // the higher fist is a little farther from the eye, so a little smaller
};

P2 to_local(const Hand& h, P2 p) {
  const P2 d = (p - h.centre) * (1.0 / h.size);
  const double c = std::cos(h.turn), s = std::sin(h.turn);
  return {h.mirror * (c * d.x + s * d.y), -s * d.x + c * d.y};
}
P2 to_world(const Hand& h, P2 q) {
  const double c = std::cos(h.turn), s = std::sin(h.turn);
  const double lx = q.x * h.mirror;
  return h.centre + P2{c * lx - s * q.y, s * lx + c * q.y} * h.size;
}

double box_sdf(P2 q, P2 half, double round) {
  const P2 d{std::fabs(q.x) - half.x + round, std::fabs(q.y) - half.y + round};
  return std::hypot(std::max(d.x, 0.0), std::max(d.y, 0.0)) + std::min(std::max(d.x, d.y), 0.0) - round;
}

// The fist in its own frame (heights; y down toward the rider, x toward the horse's crest),
// seen from above and behind: the back of the hand rising from the cuff to a row of knuckles,
// the fingers beyond them curling forward and down round the rein, and the thumb lying on top
// along the inner edge, its tip pressing the rein onto the bent index finger.
constexpr int FINGERS = 4;
// Heights: half the width of each finger, little finger first; the glove's leather evens them
// out a little, but the little finger stays the slimmest.
constexpr double FINGER_HALF[FINGERS] = {0.0094, 0.0107, 0.0121, 0.0125};
// Knuckle k, from the little finger (0, outer and lower) to the index (3, inner and forward),
// each finger's width from the last, the row climbing toward the index.
P2 operator*(double k, P2 p) { return p * k; }
P2 knuckle(int k) {
  double x = -0.0442 + FINGER_HALF[0];
  for (int i = 1; i <= k; ++i) x += FINGER_HALF[i - 1] + FINGER_HALF[i] - 0.001;
  return {x, -0.011 - 0.0075 * k - (k == 0 ? 0.0 : 0.003)};
}

// Back of the hand and the palm's heel under it, narrowing to the wrist.
double back_sdf(P2 q) {
  const double taper = 0.02 * std::pow(clamp01((q.y + 0.01) / 0.085), 1.5);
  const double slope = 0.07 * (q.x + 0.04);  // the knuckle row climbs toward the index
  return box_sdf(q - P2{-0.004 + 0.5 * taper, 0.028 - slope * 0.5}, {0.054 - taper, 0.05 - slope * 0.5}, 0.03);
}

// The eye looks down at the fists by about this much (radians), so their faces turned to it
// also face the sky.
constexpr double LOOK_DOWN = 0.6;

// Lights leather whose surface normal is (nx, ny, nz), in the frame facing the eye, with a
// creased, grained albedo; `sun` 0..1 is the fleck of sunlight on it.
Rgb leather(double nx, double ny, double nz, double occlusion, double grain, double sun) {
  const double l = std::sqrt(nx * nx + ny * ny + nz * nz);
  nx /= l, ny /= l, nz /= l;
  const Rgb albedo = GLOVE_LEATHER * ((0.94 + 0.08 * grain) * (1.0 - occlusion));
  Rgb c = light_seen(albedo, nx, ny, nz, LOOK_DOWN, 0.25 + 1.1 * sun);
  // Sheen where the surface faces halfway between the eye and the bright path ahead: the
  // knuckles and the top of the thumb.
  const double specular = std::pow(std::max(0.0, -0.8 * ny + 0.6 * nz), 14.0);
  return c + rgb8(255, 226, 180) * ((0.12 + 0.4 * sun) * specular * (1.0 - occlusion));
}

// A finger or thumb as a tube: `across` -1..1 over its width, `along` 0..1 from its root, `curl`
// radians the surface has turned forward and down by its end. `side` is the picture direction
// across the tube (unit, x right, y down). Shading follows the curl; the creases are dark.
Rgb tube(const Hand& h, P2 side, double along, double across, double curl, double grain, double sun) {
  const double a = std::clamp(across, -1.0, 1.0);
  const double round = std::sqrt(std::max(0.0, 1.0 - a * a));
  const double tilt = curl * along;
  // The curl turns the surface toward the front of the fist, which is up in the picture.
  const P2 up = to_world(h, {0, -1}) - h.centre;
  const double nx = side.x * a * std::cos(tilt) + up.x * round * std::sin(tilt);
  const double ny = side.y * a * std::cos(tilt) + up.y * round * std::sin(tilt);
  const double nz = round * std::cos(tilt);
  // Dark only in the crease on the side that lies under the next finger, and where the tip
  // tucks into the shadow of the palm; the other side rolls away into the light.
  const double crease = 0.35 * smoothstep(0.6, 1.0, -a) + 0.35 * smoothstep(0.75, 1.0, along);
  return leather(nx, ny, nz, crease, grain, sun);
}

// Unit vector across a polyline at `t` (0..1), pointing to the left of its direction.
P2 side_at(const std::vector<P2>& pts, double t) {
  const std::size_t i = std::min(pts.size() - 2, static_cast<std::size_t>(t * (pts.size() - 1)));
  const P2 d = pts[i + 1] - pts[i];
  const double l = std::max(len(d), 1e-12);
  return {d.y / l, -d.x / l};
}

std::vector<P2> to_world(const Hand& h, const std::vector<P2>& local) {
  std::vector<P2> out;
  for (const P2& q : local) out.push_back(to_world(h, q));
  return out;
}

// A leather rein strap along the curve from–bend–to, `w0` to `w1` half wide (heights), its
// face turned up catching the light; it darkens where it passes out of sight.
void paint_rein(Scene& s, const View& v, P2 from, P2 bend, P2 to, double w0, double w1, float depth,
                double fade_end) {
  draw_band(s, v, bezier(from, bend, to, 24), w0, w1, REIN, depth, 1.0, [&](double along, double across) {
    Rgb c = mix(rgb8(46, 28, 18), rgb8(196, 140, 84), smoothstep(0.2, -0.9, across) * 0.8);
    return c * (1.0 - fade_end * smoothstep(0.6, 1.0, along));
  });
}

// The rein from the bit comes up over the edge of the neck behind the jowl, runs back along the
// side of the neck, bowing out a little over its swell, and into the fist between the little
// and the ring finger, over the one and under the other.
void paint_rein_into_fist(Scene& s, const View& v, const Hand& h) {
  const P2 entry = to_world(h, 0.5 * (knuckle(0) + knuckle(1)) + P2{0.006, -0.03});
  const P2 bend = (entry + h.bit_side) * 0.5 + P2{-h.mirror * 0.01, 0.0};
  paint_rein(s, v, entry, bend, h.bit_side, 0.0085, 0.005, RIDER_DEPTH - 0.001f, 0.6);
}

void paint_fist(Scene& s, const View& v, const Hand& h) {
  const uint64_t seed = h.seed;
  // Sleeve first: it runs from the wrist out of the bottom of the picture and outward, the
  // elbows held a little out, its opening curving round the cuff of the glove.
  const P2 wrist = to_world(h, {-0.01, 0.07});
  const double sleeve_len = 0.2;  // heights over which the forearm widens by half again
  const auto sleeve_axis = [&](double y, double& cx, double& half) {
    const double t = std::max((y - wrist.y) / sleeve_len, 0.0);
    half = (0.068 + 0.05 * t) * h.size;
    cx = wrist.x - h.mirror * 0.05 * t;
  };
  // The cloth bunches into folds that run slantwise across the forearm toward the elbow's
  // inside: a height field (heights) whose slopes shade the sleeve and ripple its outline.
  const auto folds = [&](P2 p) {
    double cx, half;
    sleeve_axis(p.y, cx, half);
    const double t = (p.y - wrist.y) / sleeve_len;
    const double a = (p.x - cx) / half;
    const double k = 2.6 * t + 1.1 * h.mirror * a + 0.9 * fbm(seed ^ 45, p.x * 7, p.y * 7, 2);
    const double ridge = std::pow(0.5 + 0.5 * std::sin(2 * PI * k), 4.0);
    const double size = 0.6 + 0.6 * noise2(seed ^ 46, k * 1.3, 0.5);  // no two folds alike
    return 0.014 * ridge * size * smoothstep(0.06, 0.25, t);
  };
  const auto sleeve = [&](P2 p) {
    double cx, half;
    sleeve_axis(p.y, cx, half);
    const double a = clamp01(std::fabs(p.x - cx) / half);
    return std::max(std::fabs(p.x - cx) - half - 0.35 * folds(p), wrist.y + 0.018 * a * a - p.y);
  };
  fill_shape(s, v, box_of(v, wrist - P2{0.2, 0.02}, wrist + P2{0.2, 0.3}), SLEEVE, RIDER_DEPTH + 0.05f, sleeve,
             [&](P2 p, double d, P2) {
               double cx, half;
               sleeve_axis(p.y, cx, half);
               const double a = std::clamp((p.x - cx) / half, -1.0, 1.0);
               const double ep = 0.002;
               const double fx = (folds(p + P2{ep, 0}) - folds(p - P2{ep, 0})) / (2 * ep);
               const double fy = (folds(p + P2{0, ep}) - folds(p - P2{0, ep})) / (2 * ep);
               const double weave = noise2(seed ^ 41, p.x * 420, p.y * 420) * 0.5 + fbm(seed ^ 42, p.x * 40, p.y * 40, 3) * 0.5;
               // The forearm is round: across it the surface turns from the eye to either side.
               const double round = std::sqrt(std::max(0.0, 1.0 - a * a));
               const double sun = near_sun(h.plate, p.x, p.y);
               const Rgb albedo = TWEED * (0.9 + 0.15 * weave);
               const double nx = 0.8 * a - 1.2 * fx, ny = -1.2 * fy, nz = round + 0.3;
               const double nl = std::sqrt(nx * nx + ny * ny + nz * nz);
               Rgb c = light_seen(albedo, nx / nl, ny / nl, nz / nl, LOOK_DOWN, 0.3 + 0.9 * sun);
               // The hollows between the folds hold shadow; the jacket's hem is turned at the wrist.
               const double hem = smoothstep(0.006, 0.0, std::fabs(p.y - wrist.y - 0.03 - 0.012 * a * a));
               c = c * (1.0 - 0.25 * smoothstep(0.004, 0.0, folds(p)) * smoothstep(0.1, 0.3, (p.y - wrist.y) / sleeve_len) -
                        0.3 * hem - 0.2 * std::exp(std::min(d, 0.0) / 0.004));
               return Paint{c, static_cast<float>(PI / 2)};
             });
  const double e = std::max(1.5 * v.pixel(), 0.0015);  // heights: step for the surface's slope
  const auto grain = [&](P2 p) { return fbm(seed ^ 43, p.x * 500, p.y * 500, 2); };
  // The back of the hand: a low dome, the tendons fanning from the wrist toward the knuckles.
  const auto dome = [&](P2 q) {
    const double d = back_sdf(q);
    // Fists held thumbs up: the back of the hand faces outward as much as up.
    double ht = std::sqrt(std::max(0.0, 0.03 * 0.03 - std::pow(std::max(d + 0.03, 0.0), 2))) + 0.35 * q.x;
    for (int k = 0; k < FINGERS; ++k) {
      const P2 kn = knuckle(k);
      const double x = kn.x * (0.5 + 0.5 * clamp01((0.06 - q.y) / 0.075));
      ht += 0.0011 * std::exp(-std::pow((q.x - x) / 0.004, 2)) * smoothstep(0.06, 0.0, q.y) *
            smoothstep(kn.y, kn.y + 0.015, q.y);
      ht += 0.009 * std::exp(-dot(q - kn, q - kn) / (2 * 0.008 * 0.008));  // the knuckle itself
    }
    return ht;
  };
  const P2 lo = h.centre - P2{0.12, 0.12}, hi = h.centre + P2{0.12, 0.16};
  fill_shape(s, v, box_of(v, lo, hi), GLOVE, RIDER_DEPTH, [&](P2 p) { return back_sdf(to_local(h, p)) * h.size; },
             [&](P2 p, double d, P2) {
               const P2 q = to_local(h, p);
               const double gx = (dome(q + P2{e, 0}) - dome(q - P2{e, 0})) / (2 * e);
               const double gy = (dome(q + P2{0, e}) - dome(q - P2{0, e})) / (2 * e);
               const double rim = std::exp(std::min(d, 0.0) / 0.004);  // rolls away at the outline
               Rgb c = leather(-gx * h.mirror, -gy, 1.0, 0.3 * rim, grain(p), near_sun(h.plate, p.x, p.y));
               // The cuff's welt and the fold where it gathers at the wrist.
               c = c * (1.0 - 0.35 * smoothstep(0.003, 0.0, std::fabs(q.y - 0.064)) -
                        0.15 * std::exp(-std::pow((q.y - 0.05) / 0.006, 2)));
               // The three lines of stitching a glove carries on its back, running from between
               // the knuckles toward the wrist, where they fade.
               for (int k = 1; k < FINGERS; ++k) {
                 const double x = 0.5 * (knuckle(k - 1).x + knuckle(k).x) * (0.6 + 0.4 * clamp01(-q.y / 0.02));
                 const double along = smoothstep(0.0, 0.01, q.y + 0.002) * smoothstep(0.045, 0.02, q.y);
                 c = c * (1.0 - 0.3 * along * smoothstep(0.0022, 0.0, std::fabs(q.x - x)) *
                                    (0.6 + 0.4 * std::sin(q.y * 1400)));
               }
               return Paint{c, static_cast<float>(std::atan2(-gx, gy))};
             });
  // The glove's cuff flares a little over the sleeve round the wrist.
  const std::vector<P2> cuff = to_world(h, bezier({-0.043, 0.07}, {-0.008, 0.08}, {0.03, 0.068}, 12));
  draw_band(s, v, cuff, 0.009 * h.size, 0.009 * h.size, GLOVE, RIDER_DEPTH - 0.0005f, 1.0, [&](double t, double a) {
    const Rgb c = leather(0.0, -0.45 * a, 1.0, 0.25 + 0.3 * smoothstep(0.4, 1.0, std::fabs(a)), grain(cuff[6]),
                          near_sun(h.plate, cuff[6].x, cuff[6].y));
    return c * (1.0 - 0.3 * smoothstep(0.15, 0.0, std::fabs(a + 0.5)) * (0.6 + 0.4 * std::sin(t * 40)));
  });
  // The curled fingers, little finger first; the rein from the bit passes over it and into the
  // fist under the ring finger. Seen from above, the fingers run only a little way on from the
  // knuckles before they turn down round the rein; how far depends on the grip.
  Rng rng(seed ^ 0x66696E67ull);
  for (int k = 0; k < FINGERS; ++k) {
    if (k == 1) paint_rein_into_fist(s, v, h);
    const P2 kn = knuckle(k);
    const double reach = (0.016 + 0.0035 * k) * (1.15 - 0.3 * h.grip) * rng.range(0.92, 1.08);
    const double fan = rng.range(-0.003, 0.003) + 0.002 * (k - 1.5);  // the fingers are not parallel
    const std::vector<P2> pts = to_world(
        h, bezier(kn + P2{-0.002, 0.012}, kn + P2{fan, -reach}, kn + P2{0.009 + 0.002 * k + fan, -reach - 0.003}, 14));
    const double w = FINGER_HALF[k] * h.size;
    const double sun = near_sun(h.plate, pts[7].x, pts[7].y);
    draw_band(s, v, pts, w * 1.05, w * 0.85, GLOVE, RIDER_DEPTH - 0.002f * k, 1.0, [&](double t, double a) {
      // A little darker the lower the finger lies in the fist: the index is on top.
      return tube(h, side_at(pts, t), t, a, 1.5, grain(pts[0]), sun) * (0.86 + 0.05 * k);
    });
  }
}

// Where the loose end of the rein comes out of the fist: over the index finger, under the thumb.
P2 rein_exit(const Hand& h) { return to_world(h, knuckle(3) + P2{0.013, -0.018}); }

void paint_thumb(Scene& s, const View& v, const Hand& h) {
  const auto grain = [&](P2 p) { return fbm(h.seed ^ 43, p.x * 500, p.y * 500, 2); };
  // The thumb is uppermost: it lies along the top of the fist from the heel of the hand, its
  // tip pressing the rein onto the bent index finger.
  const std::vector<P2> thumb =
      to_world(h, bezier({0.036, 0.03}, {0.05 + 0.006 * h.grip, -0.014}, {0.042, -0.048}, 16));
  const double sun = near_sun(h.plate, thumb[8].x, thumb[8].y);
  draw_band(s, v, thumb, 0.0185 * h.size, 0.0128 * h.size, GLOVE, RIDER_DEPTH - 0.01f, 1.0, [&](double t, double a) {
    Rgb c = tube(h, side_at(thumb, t), t, a, 0.7 * smoothstep(0.6, 1.0, t), grain(thumb[8]), sun);
    // A seam along its outer side.
    return c * (1.0 - 0.22 * smoothstep(0.1, 0.0, std::fabs(a - 0.45 * h.mirror)) * smoothstep(0.15, 0.3, t));
  });
}

}  // namespace

void paint_rider(Scene& s, const View& v, uint64_t seed) {
  // A hand's width apart over the neck, high enough for a wide screen to show them whole,
  // wrists turned a little in; the right hand rides a touch higher and closes tighter than the
  // left. Each rein passes out of sight beside the jowl, on its way to the bit.
  const Hand left{{-0.12, 0.782}, 0.3, 1.0, {-0.113, 0.712}, seed, 0.35, seed, 0.88};
  const Hand right{{0.125, 0.774}, -0.2, -1.0, {0.099, 0.71}, seed ^ 7, 0.8, seed, 0.84};
  paint_fist(s, v, left);
  paint_fist(s, v, right);
  // The reins' loose ends are one strap: it sags from fist to fist over the withers.
  const P2 a = rein_exit(left), b = rein_exit(right);
  paint_rein(s, v, a, P2{0.5 * (a.x + b.x), std::max(a.y, b.y) + 0.17}, b, 0.0065, 0.0065, RIDER_DEPTH - 0.006f,
             0.0);
  paint_thumb(s, v, left);
  paint_thumb(s, v, right);
}

}  // namespace painter
