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

namespace {

struct CropSize {
  int cw, ch;
};

// The crop's sides at zoom z, at least 2 and at most the plate's.
CropSize crop_size(const Fit& fit, double z) {
  // Compare in double before converting: a huge zoom must not overflow the int conversion.
  const double sz = fit.s * z;
  const int cw = static_cast<int>(std::clamp(std::trunc(fit.w / sz), 2.0, static_cast<double>(std::max(fit.pw, 2))));
  const int ch = static_cast<int>(std::clamp(std::trunc(fit.h / sz), 2.0, static_cast<double>(std::max(fit.ph, 2))));
  return CropSize{cw, ch};
}

// The zoom asked for, pulsed by the saddle's surge, never below the cover fit.
double surged(double z, const Bob& bob) { return std::max(1.0, z * (1.0 + bob.surge)); }

// The crop at origin (x0, y0) before truncation, held inside the plate.
Crop placed(const Fit& fit, CropSize size, double x0, double y0) {
  const int cx = static_cast<int>(std::max(0.0, std::min(static_cast<double>(fit.pw - size.cw), std::trunc(x0))));
  const int cy = static_cast<int>(std::max(0.0, std::min(static_cast<double>(fit.ph - size.ch), std::trunc(y0))));
  return Crop{cx, cy, size.cw, size.ch};
}

// Where along a side of the wide view (0 to 1) the focus at `at` plate pixels shows, when a
// view `wide` long is centred on it but held inside a plate `side` long.
double place_in_wide(double at, double wide, double side) {
  if (wide <= 0) return 0.5;
  const double start = std::clamp(at - wide / 2.0, 0.0, std::max(0.0, side - wide));
  return std::clamp((at - start) / wide, 0.0, 1.0);
}

}  // namespace

Crop view_crop(const Fit& fit, double z, double t) {
  const Bob bob = saddle_bob(t);
  z = surged(z, bob);

  // Unclamped on purpose: a zoom past ZOOM_MAX carries the anchor past the deep anchor.
  const double f = (z - 1.0) / (ZOOM_MAX - 1.0);
  const double ax = ANCHOR_WIDE.x + (ANCHOR_DEEP.x - ANCHOR_WIDE.x) * f;
  const double ay = ANCHOR_WIDE.y + (ANCHOR_DEEP.y - ANCHOR_WIDE.y) * f;

  const CropSize size = crop_size(fit, z);
  return placed(fit, size, ax * fit.pw - size.cw / 2.0 + bob.bx, ay * fit.ph - size.ch / 2.0 + bob.by);
}

Crop focus_crop(const Fit& fit, NormPoint focus, double z, double t) {
  const Bob bob = saddle_bob(t);
  z = surged(z, bob);
  focus = held_focus(focus);
  const double fx = focus.x * fit.pw, fy = focus.y * fit.ph;
  // The focus's place on the screen, fixed for every zoom: that of the wide view.
  const double u = place_in_wide(fx, fit.w / fit.s, fit.pw);
  const double v = place_in_wide(fy, fit.h / fit.s, fit.ph);
  const CropSize size = crop_size(fit, z);
  return placed(fit, size, fx - u * size.cw + bob.bx, fy - v * size.ch + bob.by);
}

NormPoint held_focus(NormPoint focus) {
  return NormPoint{std::clamp(focus.x, FOCUS_MARGIN, 1.0 - FOCUS_MARGIN), std::clamp(focus.y, FOCUS_MARGIN, 1.0 - FOCUS_MARGIN)};
}

ScreenPoint plate_to_screen(const Fit& fit, const Crop& crop, double nx, double ny) {
  return ScreenPoint{((nx * fit.pw - crop.cx) * fit.w) / crop.cw,
                     ((ny * fit.ph - crop.cy) * fit.h) / crop.ch};
}

}  // namespace gladewend
