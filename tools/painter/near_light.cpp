#include "near_light.h"

#include <algorithm>
#include <cmath>

#include "mathx.h"
#include "noise.h"
#include "scene.h"

namespace painter {
namespace {

constexpr double SURFACE_HEIGHT = 1.55;  // metres: the crest of the neck, the fists just above it
// Flecks per metre across; a canopy gap's image of the sun is a hand or two wide this near.
constexpr double FLECK_SCALE = 3.2;
// The sun stands low ahead, so each fleck runs out along the neck, toward it.
constexpr double STRETCH = 1.8;

}  // namespace

double near_sun(uint64_t seed, double hx, double hy) {
  const double down = std::max(hy - HORIZON, 0.05);  // tangent below the level line
  const double z = (EYE - SURFACE_HEIGHT) / down;    // metres ahead of the eye
  const double u = hx * z * FLECK_SCALE, w = z * FLECK_SCALE / STRETCH;
  // Leaves at a gap's edge fray the outline: the field is warped before it is thresholded.
  const double wu = u + 0.3 * noise2(seed ^ 2, u * 1.6, w * 1.6);
  const double ww = w + 0.3 * noise2(seed ^ 3, u * 1.6 + 4.0, w * 1.6);
  const double field = fbm(seed ^ 4, wu * 0.9, ww * 0.9, 3) + 0.25 * fbm(seed ^ 6, wu * 5.0, ww * 5.0, 2);
  return smoothstep(-0.06, 0.1, field + 0.02);
}

}  // namespace painter
