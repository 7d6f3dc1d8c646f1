#pragma once
// Drawing soft-edged shapes into the base scene, in composition units (heights, see View).
#include <algorithm>
#include <cmath>
#include <vector>

#include "image.h"
#include "mathx.h"
#include "scene.h"

namespace painter {

struct P2 {
  double x, y;
};
inline P2 operator+(P2 a, P2 b) { return {a.x + b.x, a.y + b.y}; }
inline P2 operator-(P2 a, P2 b) { return {a.x - b.x, a.y - b.y}; }
inline P2 operator*(P2 a, double k) { return {a.x * k, a.y * k}; }
inline double dot(P2 a, P2 b) { return a.x * b.x + a.y * b.y; }
inline double cross(P2 a, P2 b) { return a.x * b.y - a.y * b.x; }
inline double len(P2 a) { return std::sqrt(dot(a, a)); }

// Pixel rectangle [x0, x1) × [y0, y1) covering the given span in heights, clipped to the view.
struct Box {
  int x0, y0, x1, y1;
};
Box box_of(const View& v, P2 lo, P2 hi);

// What a shape wants painted at a point inside it.
struct Paint {
  Rgb c;
  float angle;
};

// Fills the shape whose signed distance (heights, negative inside) is `sdf`, with anti-aliased
// edges. `shade(p, d, n)` gets the point, its signed distance and the outward unit normal.
// Pixels already holding something nearer than `depth` metres are left alone.
template <class Sdf, class Shade>
void fill_shape(Scene& s, const View& v, Box b, uint8_t region, float depth, Sdf sdf, Shade shade) {
  const double px = v.pixel();
  for (int y = b.y0; y < b.y1; ++y) {
    for (int x = b.x0; x < b.x1; ++x) {
      if (s.depth.at(x, y) < depth) continue;
      const P2 p{v.hx(x), v.hy(y)};
      const double d = sdf(p);
      const double cover = clamp01(0.5 - d / px);
      if (cover <= 0) continue;
      P2 n{sdf(P2{p.x + px, p.y}) - sdf(P2{p.x - px, p.y}), sdf(P2{p.x, p.y + px}) - sdf(P2{p.x, p.y - px})};
      const double nl = len(n);
      n = nl > 1e-12 ? n * (1.0 / nl) : P2{0, -1};
      const Paint pt = shade(p, d, n);
      s.color.at(x, y) = mix(s.color.at(x, y), pt.c, cover);
      if (cover > 0.5) {
        s.angle.at(x, y) = pt.angle;
        s.region.at(x, y) = region;
        s.depth.at(x, y) = depth;
        s.detail.at(x, y) = 1.0f;
      }
    }
  }
}

// A tapering band along a polyline (hair, blades, fronds, reins). `shade(t, a)` gets the
// position along it (0 at the start, 1 at the end) and across it (-1..1).
template <class Shade>
void draw_band(Scene& s, const View& v, const std::vector<P2>& pts, double w0, double w1,
               uint8_t region, float depth, double opacity, Shade shade) {
  if (pts.size() < 2) return;
  P2 lo = pts[0], hi = pts[0];
  for (const P2& q : pts) {
    lo = {std::min(lo.x, q.x), std::min(lo.y, q.y)};
    hi = {std::max(hi.x, q.x), std::max(hi.y, q.y)};
  }
  const double wmax = std::max(w0, w1) + 2 * v.pixel();
  const Box b = box_of(v, lo - P2{wmax, wmax}, hi + P2{wmax, wmax});
  std::vector<double> at(pts.size(), 0.0);  // arc length at each point
  for (std::size_t i = 1; i < pts.size(); ++i) at[i] = at[i - 1] + len(pts[i] - pts[i - 1]);
  const double total = std::max(at.back(), 1e-9);
  const double px = v.pixel();
  for (int y = b.y0; y < b.y1; ++y) {
    for (int x = b.x0; x < b.x1; ++x) {
      if (s.depth.at(x, y) < depth) continue;
      const P2 p{v.hx(x), v.hy(y)};
      double best = 1e9, side = 0, t = 0, ang = 0;
      for (std::size_t i = 0; i + 1 < pts.size(); ++i) {
        const P2 a = pts[i], d = pts[i + 1] - pts[i];
        const double l2 = std::max(dot(d, d), 1e-18);
        const double k = std::clamp(dot(p - a, d) / l2, 0.0, 1.0);
        const P2 q = a + d * k;
        const double dist = len(p - q);
        if (dist < best) {
          best = dist;
          side = cross(d, p - a) >= 0 ? 1 : -1;
          t = (at[i] + k * std::sqrt(l2)) / total;
          ang = std::atan2(d.y, d.x);
        }
      }
      const double w = lerp(w0, w1, t);
      const double cover = clamp01((w - best) / px + 0.5) * opacity;
      if (cover <= 0) continue;
      const Rgb c = shade(t, std::clamp(side * best / std::max(w, 1e-9), -1.0, 1.0));
      s.color.at(x, y) = mix(s.color.at(x, y), c, cover);
      if (cover > 0.5) {
        s.angle.at(x, y) = static_cast<float>(ang);
        s.region.at(x, y) = region;
        s.depth.at(x, y) = depth;
        s.detail.at(x, y) = 1.0f;
      }
    }
  }
}

// Points of the quadratic Bézier a–c–b, n segments.
std::vector<P2> bezier(P2 a, P2 c, P2 b, int n);

// Smooth minimum of two distances (k: blend radius), for organic unions.
inline double smin(double a, double b, double k) {
  const double h = clamp01(0.5 + 0.5 * (b - a) / k);
  return lerp(b, a, h) - k * h * (1.0 - h);
}

}  // namespace painter
