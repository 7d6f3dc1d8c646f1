#include "blur.h"

#include <algorithm>
#include <cmath>

namespace painter {
namespace {

// One box pass of radius r along rows (step 1) or columns (step w), edges clamped.
void box_line(const Rgb* in, Rgb* out, int n, int stride, int r) {
  const float inv = 1.0f / static_cast<float>(2 * r + 1);
  Rgb acc{};
  for (int i = -r - 1; i < r; ++i) acc = acc + in[std::clamp(i, 0, n - 1) * stride];
  for (int i = 0; i < n; ++i) {
    acc = acc + in[std::min(i + r, n - 1) * stride] - in[std::max(i - r - 1, 0) * stride];
    out[i * stride] = acc * inv;
  }
}

}  // namespace

Grid<Rgb> blur(const Grid<Rgb>& src, double sigma) {
  // Three boxes of width 2r+1 have variance 3·((2r+1)²−1)/12 = r(r+1).
  const int r = static_cast<int>(std::lround(std::sqrt(sigma * sigma + 0.25) - 0.5));
  if (r < 1) return src;
  Grid<Rgb> a = src, b = src;
  for (int pass = 0; pass < 3; ++pass) {
    for (int y = 0; y < a.h; ++y) box_line(&a.at(0, y), &b.at(0, y), a.w, 1, r);
    for (int x = 0; x < a.w; ++x) box_line(&b.at(x, 0), &a.at(x, 0), a.h, a.w, r);
  }
  return a;
}

}  // namespace painter
