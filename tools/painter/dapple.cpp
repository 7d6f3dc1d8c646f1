#include "dapple.h"

#include <algorithm>
#include <cmath>

#include "mathx.h"
#include "noise.h"
#include "random.h"

namespace painter {
namespace {

// A low sun stretches each fleck along the ground toward it, about 1 / sin(elevation).
constexpr double STRETCH = 2.2;

// Where the eye rests after the ears: the near path beside the horse, under a few wide gaps.
// A bias on the fleck field there, not a shape, so the light falls in clusters of flecks.
struct Gap {
  double x, z, half_x, half_z;  // metres
  double strength;
};
constexpr Gap NEAR_GAPS[] = {
    {-0.7, 4.8, 0.6, 1.4, 0.2}, {0.75, 6.8, 0.5, 1.6, 0.16}, {-0.3, 11.5, 0.7, 2.4, 0.18}, {1.6, 4.0, 0.7, 1.2, 0.1}};

double near_gaps(double x, double z) {
  double b = 0;
  for (const Gap& g : NEAR_GAPS) {
    const double r2 = std::pow((x - g.x) / g.half_x, 2) + std::pow((z - g.z) / g.half_z, 2);
    b += g.strength * std::exp(-r2);
  }
  return b;
}

// Small round sun-coins from single pinholes in the leaves, sparse, mostly in the shade.
double coins(uint64_t seed, double u, double w, double fine) {
  const Cell c = worley(seed, u * 2.2, w * 2.2);
  const double pick = unit_from(c.id);
  if (pick < 0.72) return 0.0;
  const double r = 0.08 + 0.22 * (pick - 0.72) / 0.28;  // cell units
  const double ragged = r * (1.0 + 0.35 * noise2(seed ^ 5, u * 9.0, w * 9.0) * fine);
  return smoothstep(ragged, ragged * (0.45 - 0.3 * (1 - fine)), c.f1);
}

}  // namespace

Dapple dapple(uint64_t seed, double x, double z, double fine, double on_path, double open) {
  // Ground coordinates in which the flecks are round: z squeezed by the sun's stretch.
  const double u = x, w = z / STRETCH;
  // The roof's large gaps decide where flecks gather and how big they grow.
  const double gaps = fbm(seed ^ 1, u * 0.16, w * 0.2, 3);
  // Leaves at a gap's edge fray the outline: the field is warped before it is thresholded.
  const double wu = u + 0.22 * noise2(seed ^ 2, u * 1.7, w * 1.7);
  const double ww = w + 0.22 * noise2(seed ^ 3, u * 1.7 + 4.0, w * 1.7);
  // Coarse shapes everywhere; their ragged small lobes only where a pixel can carry them.
  double field = fbm(seed ^ 4, wu * 0.95, ww * 0.95, 3);
  field += 0.3 * fine * fbm(seed ^ 6, wu * 6.0, ww * 6.0, 2);
  const double bias = 0.45 * gaps + 0.06 * on_path + near_gaps(x, z) + 0.75 * open;
  const double level = field + bias - 0.44 + 0.1 * smoothstep(8.0, 40.0, z);
  // A penumbra of its own plus a pixel's worth of blur where the ground recedes.
  const double soft = 0.1 + 0.18 * (1 - fine);
  const double edge = smoothstep(-soft, soft, level);
  const double core = smoothstep(0.0, soft + 0.3, level);
  const double coin = coins(seed ^ 7, u, w, fine) * smoothstep(-0.25, 0.15, gaps) * (1 - open);
  return {std::max(edge, 0.8 * coin), core};
}

}  // namespace painter
