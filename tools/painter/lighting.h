#pragma once
// Light on the near things (horse, hands): the sun behind the far end of the path, the green
// sky light from the leaves above, a little bounce from the rider.
#include <cmath>

#include "image.h"
#include "shapes.h"

namespace painter {

// `n` is a unit surface normal in picture terms: x right, y down, z toward the eye.
inline Rgb light_normal(Rgb albedo, double nx, double ny, double nz, double sun = 1.0) {
  const double back = std::max(0.0, -0.62 * ny - 0.78 * nz + 0.35 * nz);  // toward the sun, up and away
  const double sky = std::max(0.0, -ny * 0.9 + 0.4 * nz);
  const double front = std::max(0.0, nz) * 0.25;
  const Rgb sun_c = rgb8(255, 212, 150) * (1.6 * back * sun);
  const Rgb sky_c = rgb8(130, 150, 140) * (0.75 * sky);
  return albedo * (sun_c + sky_c + rgb8(210, 190, 170) * front + rgb8(40, 40, 44)) +
         rgb8(255, 200, 130) * (0.25 * back * back * sun * std::fabs(nx));
}

// `n` is the outward normal of the outline, `inside` how far in from it (heights) and `round`
// the width of the rounding: near the outline the surface turns away from the eye.
// For a surface modelled as facing the eye, whose normal `n` is given in that frame: the eye
// looks down at it by `down` radians, so "toward the eye" also leans up toward the sky.
inline Rgb light_seen(Rgb albedo, double nx, double ny, double nz, double down, double sun = 1.0) {
  const double c = std::cos(down), s = std::sin(down);
  return light_normal(albedo, nx, c * ny - s * nz, s * ny + c * nz, sun);
}

inline Rgb light_near(Rgb albedo, P2 n, double inside, double round, double sun = 1.0) {
  const double tilt = std::exp(-std::max(inside, 0.0) / round);
  return light_normal(albedo, n.x * tilt, n.y * tilt, std::sqrt(std::max(0.0, 1 - tilt * tilt)), sun);
}

}  // namespace painter
