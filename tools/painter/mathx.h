/*
 * Small inline helpers for clamping, blending and easing between values.
 */
#pragma once
#include <algorithm>
#include <cmath>

namespace painter {

inline constexpr double PI = 3.14159265358979323846;

inline double clamp01(double x) { return std::clamp(x, 0.0, 1.0); }
inline double lerp(double a, double b, double t) { return a + (b - a) * t; }
// The edges must differ. With e0 above e1 the ramp falls instead of rising, as both differences
// change sign.
inline double smoothstep(double e0, double e1, double x) {
  const double t = clamp01((x - e0) / (e1 - e0));
  return t * t * (3.0 - 2.0 * t);
}

}  // namespace painter
