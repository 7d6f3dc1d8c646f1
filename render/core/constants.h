#pragma once
// The program-wide constants. Every other tuning number stands where it is used, with its unit.
#include "composition.h"
#include "identity.h"

namespace gladewend {

struct NormPoint {
  double x, y;  // fractions of the plate's width and height
};

inline constexpr int FPS = 30;                         // saver frame-rate cap, frames per second
inline constexpr NormPoint VP{composition::VANISHING_X,  // the path's vanishing point
                              composition::VANISHING_Y};
inline constexpr NormPoint ANCHOR_WIDE{0.5, 0.515};    // crop centre at zoom 1
inline constexpr NormPoint ANCHOR_DEEP{0.5, 0.44};     // crop centre at zoom ZOOM_MAX
inline constexpr double ZOOM_MAX = 1.25;               // zoom the cycle's ramp heads for
inline constexpr double CYCLE = 46.0;                  // seconds in one ride cycle
inline constexpr double FADE = 8.0;                    // seconds of sun shaft at each cycle's end
inline constexpr const char* APP = identity::NAME;         // in the version line
inline constexpr const char* VERSION = identity::VERSION;  // in the version line

}  // namespace gladewend
