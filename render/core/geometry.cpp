#include "geometry.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "constants.h"

namespace gladewend {

namespace {

// One wave of the rhythm: amplitude, period in seconds, phase in radians.
double wave(double t, double amplitude, double period, double phase) {
  return amplitude * std::sin((2.0 * std::numbers::pi * t) / period + phase);
}

}  // namespace

Fit Fit::cover(int pw, int ph, int w, int h) {
  double s = std::max(static_cast<double>(w) / pw, static_cast<double>(h) / ph);
  return Fit{pw, ph, w, h, s};
}

Bob saddle_bob(double t) {
  // Vertical bounce on the stride (1.6 s) with a harmonic, a slow sway, and a zoom pulse.
  double by = wave(t, 4.5, 1.6, 0.0) + wave(t, 2.0, 0.8, 1.2);
  double bx = wave(t, 2.5, 3.2, 0.6);
  double surge = wave(t, 0.004, 1.6, 0.5);
  return Bob{bx, by, surge};
}

Crop view_crop(const Fit& fit, double z, double t) {
  const Bob bob = saddle_bob(t);
  z = std::max(1.0, z * (1.0 + bob.surge));

  // Unclamped on purpose: a zoom past ZOOM_MAX carries the anchor past the deep anchor.
  const double f = (z - 1.0) / (ZOOM_MAX - 1.0);
  const double ax = ANCHOR_WIDE.x + (ANCHOR_DEEP.x - ANCHOR_WIDE.x) * f;
  const double ay = ANCHOR_WIDE.y + (ANCHOR_DEEP.y - ANCHOR_WIDE.y) * f;

  // Compare in double before converting: a huge zoom must not overflow the int conversion.
  const double sz = fit.s * z;
  const int cw = static_cast<int>(std::clamp(std::trunc(fit.w / sz), 2.0, static_cast<double>(std::max(fit.pw, 2))));
  const int ch = static_cast<int>(std::clamp(std::trunc(fit.h / sz), 2.0, static_cast<double>(std::max(fit.ph, 2))));

  const double x0 = std::trunc(ax * fit.pw - cw / 2.0 + bob.bx);
  const double y0 = std::trunc(ay * fit.ph - ch / 2.0 + bob.by);
  const int cx = static_cast<int>(std::max(0.0, std::min(static_cast<double>(fit.pw - cw), x0)));
  const int cy = static_cast<int>(std::max(0.0, std::min(static_cast<double>(fit.ph - ch), y0)));
  return Crop{cx, cy, cw, ch};
}

ScreenPoint plate_to_screen(const Fit& fit, const Crop& crop, double nx, double ny) {
  return ScreenPoint{((nx * fit.pw - crop.cx) * fit.w) / crop.cw,
                     ((ny * fit.ph - crop.cy) * fit.h) / crop.ch};
}

}  // namespace gladewend
