#include "salience.h"

#include <algorithm>
#include <cmath>
#include <numeric>

namespace gladewend {

namespace {

// Sizes as fractions of the picture's longer side.
constexpr double DETAIL_SIGMA = 0.006;    // what counts as fine detail
constexpr double PATCH_SIGMA = 0.02;      // a patch whose detail and color are measured
constexpr double SURROUND_SIGMA = 0.12;   // the surroundings a patch is held against
constexpr double REGION_SIGMA = 0.035;    // the size of a region that can stand out
constexpr double REGION_REACH = 0.15;     // how far around the peak the region's centre is sought
constexpr double REGION_LEVEL = 0.6;      // the region: where salience is above this share of the peak
// The peak must stand this far above the mean, else nothing stands out (noise, flat color).
constexpr double MIN_CONTRAST = 2.2;
constexpr float FLAT_DETAIL = 0.004f;     // luma: less fine detail than this is a flat area
// A photographer puts the subject rarely at the very edge: a mild preference for the middle,
// from 1 at the centre down to PRIOR_FLOOR far out.
constexpr double PRIOR_FLOOR = 0.45;
constexpr double PRIOR_SIGMA = 0.4;  // fraction of each side

double mean(const Plane& p) { return std::accumulate(p.v.begin(), p.v.end(), 0.0) / static_cast<double>(p.v.size()); }

// How much fine detail each patch holds: sharp things against blurred ones.
Plane detail(const Plane& luma, double longest) {
  const Plane smooth = blurred(luma, std::max(0.7, DETAIL_SIGMA * longest));
  Plane d(luma.w, luma.h);
  for (std::size_t i = 0; i < d.v.size(); ++i) d.v[i] = std::abs(luma.v[i] - smooth.v[i]);
  return blurred(d, PATCH_SIGMA * longest);
}

// How far each patch's color lies from its surroundings' and from the whole picture's.
Plane color_contrast(const FocusImage& img, const Plane& luma, double longest) {
  // Opponent channels, roughly as the eye separates colors.
  Plane rg(img.w(), img.h()), yb(img.w(), img.h());
  for (std::size_t i = 0; i < rg.v.size(); ++i) {
    rg.v[i] = img.r.v[i] - img.g.v[i];
    yb.v[i] = 0.5f * (img.r.v[i] + img.g.v[i]) - img.b.v[i];
  }
  const Plane* channels[] = {&luma, &rg, &yb};
  Plane out(img.w(), img.h());
  for (const Plane* c : channels) {
    const Plane patch = blurred(*c, PATCH_SIGMA * longest);
    const Plane surround = blurred(*c, SURROUND_SIGMA * longest);
    const float whole = static_cast<float>(mean(*c));
    for (std::size_t i = 0; i < out.v.size(); ++i) {
      const float local = patch.v[i] - surround.v[i], global = patch.v[i] - whole;
      out.v[i] += local * local + 0.25f * global * global;
    }
  }
  for (float& v : out.v) v = std::sqrt(v);
  return out;
}

}  // namespace

std::optional<SalientRegion> find_salient_region(const FocusImage& img) {
  const int w = img.w(), h = img.h();
  if (w < 8 || h < 8) return std::nullopt;
  const double longest = std::max(w, h);
  const Plane luma = img.luma();
  const Plane d = detail(luma, longest);
  const Plane k = color_contrast(img, luma, longest);
  const double dm = mean(d), km = mean(k);
  if (dm < FLAT_DETAIL / 4 && km < 1e-3) return std::nullopt;  // flat color

  // Both must be there: detail without contrast is texture, contrast without detail a flat area.
  Plane s(w, h);
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) {
      const double ux = (x + 0.5) / w - 0.5, uy = (y + 0.5) / h - 0.5;
      const double prior =
          PRIOR_FLOOR + (1 - PRIOR_FLOOR) * std::exp(-(ux * ux + uy * uy) / (2 * PRIOR_SIGMA * PRIOR_SIGMA));
      const double flat = d.at(x, y) < FLAT_DETAIL ? 0.0 : 1.0;
      s.at(x, y) = static_cast<float>(flat * prior * (d.at(x, y) / (dm + 1e-6)) * (0.3 + k.at(x, y) / (km + 1e-6)));
    }
  s = blurred(s, REGION_SIGMA * longest);
  const double sm = mean(s);
  const auto peak = std::max_element(s.v.begin(), s.v.end());
  if (sm <= 0 || *peak < MIN_CONTRAST * sm) return std::nullopt;
  const int px = static_cast<int>(peak - s.v.begin()) % w, py = static_cast<int>(peak - s.v.begin()) / w;

  // The centre of the region around the peak, weighted by how much it stands out.
  const double reach = REGION_REACH * longest, level = REGION_LEVEL * *peak;
  double sx = 0, sy = 0, sw = 0;
  for (int y = std::max(0, static_cast<int>(py - reach)); y < std::min(h, static_cast<int>(py + reach) + 1); ++y)
    for (int x = std::max(0, static_cast<int>(px - reach)); x < std::min(w, static_cast<int>(px + reach) + 1); ++x) {
      const double v = s.at(x, y) - level;
      if (v <= 0 || std::hypot(x - px, y - py) > reach) continue;
      sx += v * x;
      sy += v * y;
      sw += v;
    }
  const double cx = sw > 0 ? sx / sw : px, cy = sw > 0 ? sy / sw : py;
  return SalientRegion{NormPoint{(cx + 0.5) / w, (cy + 0.5) / h}, *peak / sm};
}

}  // namespace gladewend
