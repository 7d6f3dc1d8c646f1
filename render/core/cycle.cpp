#include "cycle.h"

#include <cmath>
#include <numbers>

#include "constants.h"

namespace gladewend {

namespace {

constexpr double SWAP_FRACTION = 0.5;     // of the shaft: the cut happens at its brightest moment
constexpr double VEIL_THRESHOLD = 0.01;   // strength that must be exceeded for the veil to be drawn

double ramp(double seconds) { return 1.0 + (ZOOM_MAX - 1.0) * seconds / CYCLE; }

}  // namespace

double cycle_position(double t) {
  double p = std::fmod(t, CYCLE);
  if (p < 0) p += CYCLE;
  return p;
}

CyclePhase ride_phase(double t) {
  const double p = cycle_position(t);
  const double shaft_start = CYCLE - FADE;
  if (p < shaft_start) return CyclePhase{p, Layer::Deep, ramp(p), 0.0, 0};

  const double f = (p - shaft_start) / FADE;
  CyclePhase phase{p, Layer::Deep, ramp(p), std::sin(std::numbers::pi * f), 0};
  if (f >= SWAP_FRACTION) {
    // The fresh layer zooms as if a cycle had begun when the shaft began.
    phase.layer = Layer::Fresh;
    phase.zoom = ramp(p - shaft_start);
  }
  if (phase.strength > VEIL_THRESHOLD) phase.opacity = static_cast<int>(VEIL_FULL_OPACITY * phase.strength);
  return phase;
}

std::int64_t cut_index(double t) {
  // The cycle's number from the same remainder the phase is taken from, so that the index and
  // the layer drawn change in the same frame.
  const auto cycle = static_cast<std::int64_t>(std::floor((t - cycle_position(t)) / CYCLE + 0.5));
  return cycle + (ride_phase(t).layer == Layer::Fresh ? 1 : 0);
}

}  // namespace gladewend
