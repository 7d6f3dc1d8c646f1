// Ferns: each frond a rachis grown in three dimensions from the plant's crown, rising, arching
// over and drooping toward its tip, seen through the camera, with leaflets along both sides.
#include <algorithm>
#include <cmath>
#include <vector>

#include "mathx.h"
#include "plant.h"
#include "random.h"

namespace painter {
namespace {

struct Frond {
  std::vector<P2> pts;  // heights, crown to tip
  double width;         // heights: leaflet length at the widest part of the frond
  Rgb leaf;
  double light;         // 0..1 this frond's share of the sun
  double pitch;         // leaflets along the frond
  double notch;         // 0..1 how deeply the gaps between leaflets show at this distance
  double near;          // metres: the frond's nearest point, so the ground in front cannot hide it
};

// World metres to heights.
P2 project(double x, double y, double z) { return {x / z, HORIZON + (EYE - y) / z}; }

// The frond's outline: lanceolate, widest a third of the way out, its leaflets slanting toward
// the tip and parting at their ends.
double half_width(const Frond& f, double t, double dist_along_px) {
  const double profile = std::sin(PI * std::pow(std::clamp(t, 0.0, 1.0), 0.75)) * (t < 0.06 ? t / 0.06 : 1.0);
  const double k = t * f.pitch - 0.6 * dist_along_px;
  const double frac = k - std::floor(k);
  const double lobe = std::sqrt(std::max(0.0, 1.0 - std::pow(2.0 * frac - 1.0, 2)));
  return f.width * profile * (1.0 - f.notch * (1.0 - lobe));
}

void draw_frond(Scene& s, const View& v, const Frond& f, const Spot& at) {
  const std::vector<P2>& pts = f.pts;
  P2 lo = pts[0], hi = pts[0];
  for (const P2& q : pts) {
    lo = {std::min(lo.x, q.x), std::min(lo.y, q.y)};
    hi = {std::max(hi.x, q.x), std::max(hi.y, q.y)};
  }
  const double pad = f.width + 2 * v.pixel();
  const Box b = box_of(v, lo - P2{pad, pad}, hi + P2{pad, pad});
  std::vector<double> at_len(pts.size(), 0.0);
  for (std::size_t i = 1; i < pts.size(); ++i) at_len[i] = at_len[i - 1] + len(pts[i] - pts[i - 1]);
  const double total = std::max(at_len.back(), 1e-9);
  const double px = v.pixel();
  const float depth = static_cast<float>(f.near);
  for (int y = b.y0; y < b.y1; ++y) {
    for (int x = b.x0; x < b.x1; ++x) {
      if (s.depth.at(x, y) < depth) continue;
      const P2 p{v.hx(x), v.hy(y)};
      double best = 1e9, t = 0, ang = 0;
      for (std::size_t i = 0; i + 1 < pts.size(); ++i) {
        const P2 a = pts[i], d = pts[i + 1] - pts[i];
        const double l2 = std::max(dot(d, d), 1e-18);
        const double k = std::clamp(dot(p - a, d) / l2, 0.0, 1.0);
        const double dist = len(p - (a + d * k));
        if (dist < best) {
          best = dist;
          t = (at_len[i] + k * std::sqrt(l2)) / total;
          ang = std::atan2(d.y, d.x);
        }
      }
      const double w = half_width(f, t, best / total);
      const double cover = clamp01((w - best) / px + 0.5);
      if (cover <= 0) continue;
      const double across = std::clamp(best / std::max(w, 1e-9), 0.0, 1.0);
      // The midrib is dark; each leaflet lighter toward its end, where the sun shines through.
      const double rib = smoothstep(0.14, 0.0, across) * f.notch;
      Rgb c = f.leaf * (0.62 + 0.38 * std::sqrt(t) + 0.2 * across) * (1.0 - 0.3 * rib);
      Spot lit = at;
      lit.light = f.light;
      c = weather(c, lit);
      s.color.at(x, y) = mix(s.color.at(x, y), c, cover);
      if (cover > 0.5) {
        s.angle.at(x, y) = static_cast<float>(ang + PI / 2 * (0.5 - across));
        s.region.at(x, y) = PLANT;
        s.depth.at(x, y) = depth;
        s.detail.at(x, y) = 1.0f;
      }
    }
  }
}

}  // namespace

void paint_fern(Scene& s, const View& v, const Spot& at, double size, Rng& rng) {
  const int count = 4 + static_cast<int>(rng.below(9));
  // The whole plant leans and has its own green, from a cool blue-green to a sunny yellow-green.
  const double lean_x = rng.range(-0.25, 0.25), lean_z = rng.range(-0.2, 0.2);
  const double hue = rng.unit();
  const Rgb plant = hue < 0.5 ? mix(rgb8(48, 90, 56), rgb8(70, 116, 44), hue * 2)
                              : mix(rgb8(70, 116, 44), rgb8(128, 156, 52), hue * 2 - 1);
  const double far = smoothstep(8.0, 60.0, at.z);  // distance takes the yellow out of the green
  const double leaflet_px = size * 0.08 / at.z * v.h;  // pixels per leaflet, roughly
  const double notch = smoothstep(2.0, 6.0, leaflet_px);
  struct Grown {
    Frond f;
    double back;  // how far behind the crown the frond reaches: painted first
  };
  std::vector<Grown> fronds;
  const double spin = rng.range(0.0, 2 * PI);
  for (int i = 0; i < count; ++i) {
    const double az = spin + 2 * PI * (i + rng.range(-0.3, 0.3)) / count;
    const double l = size * rng.range(0.55, 1.05);
    const double rise = rng.range(0.7, 1.25);      // radians above the ground at the crown
    const double droop = rng.range(1.1, 2.4);      // radians the frond bends over along its length
    const double curl = rng.unit() < 0.25 ? rng.range(0.8, 1.8) : 0.0;  // a young frond's tip
    const int n = 14;
    double x = at.x, y = 0.0, z = at.z;
    Frond f;
    f.near = at.z;
    for (int k = 0; k <= n; ++k) {
      const double u = static_cast<double>(k) / n;
      f.pts.push_back(project(x + lean_x * y, y, z + lean_z * y));
      f.near = std::min(f.near, z + lean_z * y - 0.01);
      const double e = rise - droop * u * u - curl * std::pow(u, 4);
      x += std::cos(e) * std::cos(az) * l / n;
      z += std::cos(e) * std::sin(az) * l / n;
      y = std::max(0.01, y + std::sin(e) * l / n);
    }
    // Where the leaflets can no longer be told apart, a slimmer frond keeps the fronds apart.
    f.width = l * rng.range(0.16, 0.24) / at.z * (0.6 + 0.4 * notch);
    const double tone = rng.range(-0.12, 0.12);
    f.leaf = mix(plant * (1.0 + tone), rgb8(84, 110, 100), 0.4 * far);
    // Fronds turned toward the sun ahead catch more of it than those on the plant's far side.
    f.light = clamp01(at.light * (0.55 + 0.35 * std::sin(az) + rng.range(0.0, 0.25)));
    f.pitch = std::clamp(l * 30.0, 8.0, 26.0);
    f.notch = std::max(0.3, notch * rng.range(0.75, 1.0));
    fronds.push_back({std::move(f), std::sin(az)});
  }
  std::sort(fronds.begin(), fronds.end(), [](const Grown& a, const Grown& b) { return a.back > b.back; });
  for (const Grown& g : fronds) draw_frond(s, v, g.f, at);
}

}  // namespace painter
