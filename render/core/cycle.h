#pragma once
// The ride cycle: which layer shows at frame time t, at which zoom, and how strong the sun veil is.
// A pure function of t, so any frame can be rendered in any order.

#include <cstdint>

namespace gladewend {

// The sun veil: the color the shaft washes the view toward, and its opacity at full strength.
struct Rgb {
  std::uint8_t r, g, b;
};
inline constexpr Rgb VEIL_COLOR{255, 241, 205};  // pale warm cream
inline constexpr double VEIL_FULL_OPACITY = 150;  // of 255, at strength 1

enum class Layer { Deep, Fresh };

struct CyclePhase {
  double p;         // seconds into the cycle, 0 <= p < CYCLE (p == CYCLE only by rounding of tiny negative t)
  Layer layer;
  double zoom;      // as handed to the view, before the saddle surge
  double strength;  // veil strength 0..1; exactly 0 outside the sun shaft
  int opacity;      // veil opacity 1..150 when the veil is drawn, 0 when it is not
};

double cycle_position(double t);
CyclePhase ride_phase(double t);

}  // namespace gladewend
