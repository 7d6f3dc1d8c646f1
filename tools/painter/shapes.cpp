/*
 * Pixel bounds and curve points for the shape-drawing templates.
 */
#include "shapes.h"

namespace painter {

Box box_of(const View& v, P2 lo, P2 hi) {
  // The upper ends are exclusive, so they get 2 where the lower get 1: one spare pixel per side
  // for soft edges.
  Box b{static_cast<int>(std::floor(v.to_x(lo.x))) - 1, static_cast<int>(std::floor(v.to_y(lo.y))) - 1,
        static_cast<int>(std::ceil(v.to_x(hi.x))) + 2, static_cast<int>(std::ceil(v.to_y(hi.y))) + 2};
  // A span wholly outside the view collapses to an empty box.
  b.x0 = std::clamp(b.x0, 0, v.w);
  b.x1 = std::clamp(b.x1, 0, v.w);
  b.y0 = std::clamp(b.y0, 0, v.h);
  b.y1 = std::clamp(b.y1, 0, v.h);
  return b;
}

std::vector<P2> bezier(P2 a, P2 c, P2 b, int n) {
  std::vector<P2> pts;
  pts.reserve(static_cast<std::size_t>(n) + 1);
  for (int i = 0; i <= n; ++i) {
    // Needs n >= 1; n = 2 gives t = 0, 0.5, 1, with middle point a/4 + c/2 + b/4.
    const double t = static_cast<double>(i) / n;
    const double u = 1 - t;
    pts.push_back(a * (u * u) + c * (2 * u * t) + b * (t * t));
  }
  return pts;
}

}  // namespace painter
