#pragma once
// The view's geometry: cover fit, saddle rhythm, crop rectangle and plate-to-screen mapping.
// Everything here is double precision and truncates toward zero wherever a whole number is formed.
#include "constants.h"

namespace gladewend {

// The saddle rhythm at one moment: offsets of the crop in plate pixels and a relative zoom pulse.
struct Bob {
  double bx, by, surge;
};

// A rectangle of the plate in plate pixels.
struct Crop {
  int cx, cy, cw, ch;
  bool operator==(const Crop&) const = default;
};

struct ScreenPoint {
  double x, y;  // screen pixels, neither truncated nor limited to the screen
};

// The fixed part of the geometry: plate size, screen size and the cover scale between them.
struct Fit {
  int pw, ph;  // plate pixels, each at least 2
  int w, h;    // screen pixels, each at least 1
  double s;    // screen pixels per plate pixel: the smallest scale that covers the screen

  static Fit cover(int pw, int ph, int w, int h);
};

Bob saddle_bob(double t);

// The crop shown at zoom z (1 = cover fit) and frame time t; always inside the plate. The
// shipped painting's: its centre slides from ANCHOR_WIDE toward ANCHOR_DEEP as the zoom deepens.
Crop view_crop(const Fit& fit, double z, double t);

// The crop of a picture whose focus (plate-normalised) was found in it: the wide view is placed
// around the focus as far as the picture reaches, and every deeper zoom keeps the focus where the
// wide view shows it, so the view closes in on it and it holds still on the screen, rocked only
// by the saddle. Always inside the plate, with the sizes of `view_crop`.
Crop focus_crop(const Fit& fit, NormPoint focus, double z, double t);

// A picture's focus as the view holds it: at least FOCUS_MARGIN inside every edge, so that it
// never sits on the screen's very edge, where the crop's whole pixels could lose it.
inline constexpr double FOCUS_MARGIN = 0.05;  // fraction of the picture's side
NormPoint held_focus(NormPoint focus);

ScreenPoint plate_to_screen(const Fit& fit, const Crop& crop, double nx, double ny);

}  // namespace gladewend
