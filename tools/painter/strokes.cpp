// Stroke-based repainting of the base scene: brushes from coarse to fine, each layer adding
// strokes only where the canvas still differs from the scene seen at that brush's scale.
// Strokes are curved, follow the scene's preferred direction (or an edge, where one is
// strong), carry the scene's color with a little jitter, and leave bristle marks.
#include "strokes.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "blur.h"
#include "mathx.h"
#include "noise.h"
#include "random.h"
#include "shapes.h"

namespace painter {
namespace {

struct Brush {
  double radius;     // heights (a fraction of the picture's height)
  double threshold;  // mean color error a cell must show before this brush touches it
  int max_steps;     // stroke length limit, in radii
  double jitter;     // color jitter, fraction of the value
};

// Coarse to fine; the radii are 28, 14, 7, 3.5 and 1.8 pixels on the 1800-pixel-high plate.
constexpr Brush BRUSHES[] = {
    {0.0156, 0.0, 6, 0.05},
    {0.0078, 0.035, 8, 0.05},
    {0.0039, 0.045, 10, 0.045},
    {0.00195, 0.055, 10, 0.04},
    {0.001, 0.075, 8, 0.03},
};

struct Stroke {
  std::vector<P2> pts;
  Rgb color;
  double radius;  // pixels
  uint64_t id;
};

float err(Rgb a, Rgb b) { return std::sqrt(dist2(a, b)); }

int clampi(double v, int hi) { return std::clamp(static_cast<int>(v), 0, hi - 1); }

// Direction of the stroke at a pixel: along a strong edge of the reference, else the scene's.
double stroke_angle(const Scene& scene, const Grid<Rgb>& ref, int x, int y, double radius) {
  const int w = ref.w, h = ref.h;
  auto l = [&](int xx, int yy) { return luma(ref.at(std::clamp(xx, 0, w - 1), std::clamp(yy, 0, h - 1))); };
  const double gx = (l(x + 1, y - 1) + 2 * l(x + 1, y) + l(x + 1, y + 1)) - (l(x - 1, y - 1) + 2 * l(x - 1, y) + l(x - 1, y + 1));
  const double gy = (l(x - 1, y + 1) + 2 * l(x, y + 1) + l(x + 1, y + 1)) - (l(x - 1, y - 1) + 2 * l(x, y - 1) + l(x + 1, y - 1));
  const double edge = std::hypot(gx, gy) / 8.0 * radius;  // luma change across one brush radius
  const double scene_a = scene.angle.at(x, y);
  if (edge < 0.12) return scene_a;
  const double edge_a = std::atan2(gx, -gy);  // tangent to the edge
  return edge < 0.25 ? (std::fabs(std::remainder(edge_a - scene_a, PI)) < 0.6 ? scene_a : edge_a) : edge_a;
}

Stroke make_stroke(const Scene& scene, const Grid<Rgb>& ref, const Grid<Rgb>& canvas, int x0, int y0,
                   double radius, const Brush& brush, Rng& rng) {
  const int w = ref.w, h = ref.h;
  Stroke s;
  s.radius = radius * rng.range(0.85, 1.15);
  s.id = rng.next();
  const Rgb base = ref.at(x0, y0);
  const double lift = 1.0 + brush.jitter * rng.range(-1.0, 1.0);
  s.color = Rgb{static_cast<float>(base.r * lift * (1 + brush.jitter * 0.5 * rng.range(-1.0, 1.0))),
                 static_cast<float>(base.g * lift * (1 + brush.jitter * 0.5 * rng.range(-1.0, 1.0))),
                 static_cast<float>(base.b * lift * (1 + brush.jitter * 0.5 * rng.range(-1.0, 1.0)))};
  const uint8_t region = scene.region.at(x0, y0);
  const double wobble = rng.range(-0.2, 0.2);  // no two strokes lie quite parallel
  const double a0 = stroke_angle(scene, ref, x0, y0, radius) + wobble;
  std::vector<P2> fwd{{static_cast<double>(x0), static_cast<double>(y0)}}, back;
  const int steps = std::max(1, static_cast<int>(brush.max_steps * rng.range(0.5, 1.0)));
  for (int dir = 0; dir < 2; ++dir) {
    std::vector<P2>& out = dir == 0 ? fwd : back;
    P2 p = fwd[0];
    P2 d{std::cos(a0), std::sin(a0)};
    if (dir == 1) d = d * -1.0;
    for (int i = 0; i < steps / 2 + (dir == 0 ? steps % 2 : 0); ++i) {
      const int xi = clampi(p.x, w), yi = clampi(p.y, h);
      const double a = stroke_angle(scene, ref, xi, yi, radius) + wobble;
      P2 nd{std::cos(a), std::sin(a)};
      if (dot(nd, d) < 0) nd = nd * -1.0;
      d = nd * 0.6 + d * 0.4;  // bends gently, never kinks
      d = d * (1.0 / std::max(len(d), 1e-9));
      const P2 q = p + d * s.radius;
      if (q.x < 0 || q.y < 0 || q.x >= w || q.y >= h) break;
      const int qx = static_cast<int>(q.x), qy = static_cast<int>(q.y);
      if (scene.region.at(qx, qy) != region) break;
      if (i >= 1 && err(ref.at(qx, qy), s.color) > err(ref.at(qx, qy), canvas.at(qx, qy)) + 0.02) break;
      out.push_back(q);
      p = q;
    }
  }
  s.pts.assign(back.rbegin(), back.rend());
  s.pts.insert(s.pts.end(), fwd.begin(), fwd.end());
  if (s.pts.size() == 1) s.pts.push_back(s.pts[0] + P2{0.3, 0.3});  // a dab
  return s;
}

// Lays one stroke: round-ended, bristle-streaked, thinning at its dry end.
void lay_stroke(const Stroke& s, Canvas& cv) {
  const int w = cv.color.w, h = cv.color.h;
  double x0 = 1e9, y0 = 1e9, x1 = -1e9, y1 = -1e9;
  for (const P2& p : s.pts) {
    x0 = std::min(x0, p.x), y0 = std::min(y0, p.y), x1 = std::max(x1, p.x), y1 = std::max(y1, p.y);
  }
  const double r = s.radius;
  const int bx0 = std::max(0, static_cast<int>(x0 - r - 2)), by0 = std::max(0, static_cast<int>(y0 - r - 2));
  const int bx1 = std::min(w - 1, static_cast<int>(x1 + r + 2)), by1 = std::min(h - 1, static_cast<int>(y1 + r + 2));
  std::vector<double> at(s.pts.size(), 0.0);
  for (std::size_t i = 1; i < s.pts.size(); ++i) at[i] = at[i - 1] + len(s.pts[i] - s.pts[i - 1]);
  const double total = at.back() + 2 * r;
  const double bristle_pitch = std::max(0.6, r / 3.0);  // pixels between bristle streaks
  for (int y = by0; y <= by1; ++y) {
    for (int x = bx0; x <= bx1; ++x) {
      const P2 p{x + 0.5, y + 0.5};
      double best = 1e18, along = 0, across = 0;
      for (std::size_t i = 0; i + 1 < s.pts.size(); ++i) {
        const P2 a = s.pts[i], d = s.pts[i + 1] - a;
        const double l2 = std::max(dot(d, d), 1e-12);
        const double k = std::clamp(dot(p - a, d) / l2, 0.0, 1.0);
        const double dist2v = dot(p - (a + d * k), p - (a + d * k));
        if (dist2v < best) {
          best = dist2v;
          along = at[i] + k * std::sqrt(l2) + r;
          across = cross(d, p - a) / std::sqrt(l2);
        }
      }
      const double dist = std::sqrt(best);
      if (dist > r + 1.5) continue;
      const double streak = noise2(s.id, across / bristle_pitch, along / (4 * r + 4));
      const double edge = r * (0.88 + 0.12 * streak);
      double alpha = clamp01(edge - dist + 0.5);
      // Dry end: the last third of the stroke breaks up along the bristles.
      const double dry = smoothstep(0.6, 1.0, along / total);
      alpha *= clamp01(1.0 - dry * (1.2 - streak));
      if (alpha <= 0) continue;
      alpha *= 0.92;
      const double shade = 1.0 + 0.06 * streak;
      Rgb& c = cv.color.at(x, y);
      c = mix(c, s.color * shade, alpha);
      float& ph = cv.paint.at(x, y);
      ph = static_cast<float>(lerp(ph, 0.5 + 0.5 * streak * (1 - dry), alpha));
    }
  }
}

}  // namespace

Canvas paint_strokes(const Scene& scene, uint64_t seed) {
  const int w = scene.color.w, h = scene.color.h;
  Rng rng(seed ^ 0x6272757368ull);
  const double first_r = std::max(1.0, BRUSHES[0].radius * h);
  Canvas cv{blur(scene.color, first_r * 1.5), Grid<float>(w, h, 0.5f)};
  bool first = true;
  for (const Brush& brush : BRUSHES) {
    const double r = std::max(0.75, brush.radius * h);
    const Grid<Rgb> ref = blur(scene.color, 0.5 * r);
    const int step = std::max(1, static_cast<int>(std::lround(r)));
    std::vector<Stroke> strokes;
    for (int gy = 0; gy < h; gy += step) {
      for (int gx = 0; gx < w; gx += step) {
        double sum = 0, worst = -1;
        int wx = gx, wy = gy, n = 0;
        float detail = 0;
        for (int y = gy; y < std::min(h, gy + step); ++y) {
          for (int x = gx; x < std::min(w, gx + step); ++x) {
            const double e = err(cv.color.at(x, y), ref.at(x, y));
            sum += e;
            ++n;
            detail = std::max(detail, scene.detail.at(x, y));
            if (e > worst) worst = e, wx = x, wy = y;
          }
        }
        const double need = brush.threshold / (0.3 + 0.7 * detail);
        if (!first && sum / n <= need) continue;
        if (first) {  // cover everything, from scattered points
          wx = std::min(w - 1, gx + static_cast<int>(rng.below(static_cast<uint64_t>(step))));
          wy = std::min(h - 1, gy + static_cast<int>(rng.below(static_cast<uint64_t>(step))));
        }
        strokes.push_back(make_stroke(scene, ref, cv.color, wx, wy, r, brush, rng));
      }
    }
    // Random order, so no stroke direction or sweep shows through the grid.
    for (std::size_t i = strokes.size(); i > 1; --i) std::swap(strokes[i - 1], strokes[rng.below(i)]);
    for (const Stroke& s : strokes) lay_stroke(s, cv);
    first = false;
  }
  return cv;
}

}  // namespace painter
