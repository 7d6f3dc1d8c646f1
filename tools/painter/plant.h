#pragma once
// Where a plant stands and what the air and the light do to its color.
#include <cmath>

#include "image.h"
#include "scene.h"
#include "shapes.h"

namespace painter {

struct Spot {
  P2 foot;       // heights
  double scale;  // heights per metre at the plant's distance
  double x, z;   // metres: across and along the path
  double light;  // 0 shade .. 1 sun
};

inline Spot place(double x, double z, double light) { return {{x / z, HORIZON + EYE / z}, 1.0 / z, x, z, light}; }

// Haze and light on a plant's color, as the air would do at its distance.
inline Rgb weather(Rgb c, const Spot& s) {
  const Rgb lit = c * rgb8(290, 270, 200) + rgb8(24, 18, 0);
  c = mix(c * 0.7, lit, 0.8 * s.light);
  return mix(c, rgb8(170, 186, 176), 0.8 * (1.0 - std::exp(-s.z / 75.0)));
}

class Rng;
// A fern of `size` metres across, its fronds each grown, drooped and curled on their own.
void paint_fern(Scene& s, const View& v, const Spot& at, double size, Rng& rng);

}  // namespace painter
