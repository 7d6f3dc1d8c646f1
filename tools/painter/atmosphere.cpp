// Air between the eye and the far end: distance haze, the glow of the clearing, and faint
// shafts of light fanning out from it.
#include <cmath>

#include "mathx.h"
#include "noise.h"
#include "scene.h"

namespace painter {

void paint_atmosphere(Scene& s, const View& v) {
  for (int py = 0; py < v.h; ++py) {
    for (int px = 0; px < v.w; ++px) {
      const double dx = v.hx(px), dy = v.hy(py) - HORIZON;
      const double r = std::hypot(dx, dy);
      const double z = std::min<double>(s.depth.at(px, py), 400.0);
      // Haze: blue-grey in the wood, warm cream close to the sunlit opening.
      const Rgb haze = mix(rgb8(252, 236, 196), rgb8(150, 172, 184), smoothstep(0.03, 0.3, r));
      const double thick = 1.0 - std::exp(-z / 75.0);
      // The last leaves of the tunnel stand against the light: less haze before them, and
      // less glow on them than on the opening they fringe.
      const bool open = s.region.at(px, py) == OPENING;
      const double fringe = open ? 0.0 : std::exp(-r / 0.09);
      Rgb c = mix(s.color.at(px, py), haze, 0.85 * thick * (1.0 - 0.35 * fringe));
      const double angle = std::atan2(dy, dx);
      const double shafts = smoothstep(0.0, 0.6, noise2(77, angle * 5.0, 0.3)) * smoothstep(0.05, 0.2, r) *
                            std::exp(-r / 0.45) * (dy < 0.25 ? 1.0 : 0.4);
      // A small hot heart rather than a wide flat disc, and a wide halo that the leaves break.
      const double glow = (0.6 * std::exp(-(r * r) / (0.04 * 0.04)) + 0.3 * std::exp(-r / 0.15)) * (1.0 - 0.45 * fringe);
      c = c + rgb8(255, 236, 190) * (glow + 0.12 * shafts);
      s.color.at(px, py) = c;
    }
  }
}

}  // namespace painter
