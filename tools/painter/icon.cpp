#include "icon.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace painter {
namespace {

// The square's edge and its bottom, in plate heights. The ears' tips stand at about 0.56 and
// their bases at 0.67, the fists' tops just below 0.7; the vanishing point, at 0.17, then sits
// near the top with its glow.
constexpr double SIDE = 0.58;
constexpr double BOTTOM = 0.7;

struct Tap {
  int index;
  double weight;  // the part of the source pixel inside the output pixel's span
};

// For each of `n` output pixels along one axis, the source pixels under its span of the
// interval [start, start + length).
std::vector<std::vector<Tap>> taps(double start, double length, int n, int limit) {
  std::vector<std::vector<Tap>> out(static_cast<std::size_t>(n));
  for (int i = 0; i < n; ++i) {
    const double a = start + length * i / n, b = start + length * (i + 1) / n;
    const int first = std::max(0, static_cast<int>(std::floor(a)));
    const int last = std::min(limit - 1, static_cast<int>(std::ceil(b)) - 1);
    for (int j = first; j <= last; ++j) {
      const double w = std::min(b, j + 1.0) - std::max(a, static_cast<double>(j));
      if (w > 0) out[static_cast<std::size_t>(i)].push_back({j, w});
    }
  }
  return out;
}

}  // namespace

Square icon_square(int w, int h) {
  const double side = std::min(SIDE * h, static_cast<double>(w));
  const double y0 = std::clamp(BOTTOM * h - side, 0.0, h - side);
  return {0.5 * (w - side), y0, side};
}

Picture area_resample(const Picture& src, Square area, int size) {
  const auto cols = taps(area.x0, area.side, size, src.w);
  const auto rows = taps(area.y0, area.side, size, src.h);
  Picture out{size, size, std::vector<uint8_t>(static_cast<std::size_t>(size) * size * 3)};
  for (int y = 0; y < size; ++y) {
    for (int x = 0; x < size; ++x) {
      double sum[3] = {0, 0, 0}, total = 0;
      for (const Tap& r : rows[static_cast<std::size_t>(y)]) {
        const uint8_t* line = &src.rgb[static_cast<std::size_t>(r.index) * src.w * 3];
        for (const Tap& c : cols[static_cast<std::size_t>(x)]) {
          const double w = r.weight * c.weight;
          for (int k = 0; k < 3; ++k) sum[k] += w * line[c.index * 3 + k];
          total += w;
        }
      }
      uint8_t* px = &out.rgb[(static_cast<std::size_t>(y) * size + x) * 3];
      for (int k = 0; k < 3; ++k)
        px[k] = static_cast<uint8_t>(std::clamp(std::lround(sum[k] / std::max(total, 1e-12)), 0L, 255L));
    }
  }
  return out;
}

Picture cut_icon(const Picture& plate, int size) {
  return area_resample(plate, icon_square(plate.w, plate.h), size);
}

}  // namespace painter
