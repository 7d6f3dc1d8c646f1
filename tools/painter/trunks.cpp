// Tree trunks: smooth grey boles, lit from the path's far end, mossy at the foot.
#include <cmath>

#include "forest.h"
#include "mathx.h"
#include "noise.h"
#include "random.h"
#include "sample.h"
#include "scene.h"

namespace painter {
namespace {

constexpr double CROWN = 13.0;  // metres: above this the trunk is lost in the leaves

Rgb shade_trunk(const Trunk& t, double across, double y, double z) {
  const double side = t.x < 0 ? -1.0 : 1.0;
  const double facing = std::sqrt(std::max(0.0, 1.0 - across * across));
  // The edge turned to the path catches the light from the far end.
  const double rim = smoothstep(0.35, 0.95, -side * across);
  const double open = smoothstep(6.0, TUNNEL_END, z);
  const double bark = noise2(t.id, across * 2.2, y * 0.12) * 0.5 + noise2(t.id ^ 1, across * 6, y * 0.5) * 0.25;
  const Cell scar = worley(t.id ^ 2, across * 3.0 + 9, y * 1.1);
  Rgb c = mix(rgb8(58, 58, 60), rgb8(122, 114, 104), 0.5 + 0.6 * bark);
  c = c * (0.55 + 0.35 * facing);
  c = mix(c, rgb8(44, 46, 48), 0.6 * smoothstep(0.12, 0.05, scar.f1) * smoothstep(0.6, 0.2, unit_from(scar.id)));
  const double moss = smoothstep(1.4, 0.2, y + 0.6 * noise2(t.id ^ 3, across * 3, y * 2)) +
                      0.35 * smoothstep(0.3, 0.9, across * side) * smoothstep(0.2, 0.6, noise2(t.id ^ 4, across, y * 0.3));
  c = mix(c, rgb8(72, 98, 44), 0.7 * clamp01(moss));
  // Flecks of sun through the canopy.
  const double fleck = smoothstep(0.35, 0.45, noise2(t.id ^ 5, across * 1.5, y * 0.45) + 0.3 * open);
  c = c * (0.6 + 0.3 * open) + rgb8(250, 216, 150) * (0.6 * rim * (0.4 + 0.6 * open) + 0.22 * fleck * facing);
  return c;
}

}  // namespace

void blend_trunks(const Forest& f, double dx, double dy, double pixel, Sample& s) {
  for (const Trunk& t : f.trunks) {  // far to near
    if (t.z >= s.depth) continue;
    const double y = EYE - dy * t.z;
    if (y < -0.3 || y > CROWN) continue;
    const double flare = 1.0 + 0.3 * std::exp(-std::max(y, 0.0) / 0.25);
    const double r = t.r * flare * (1.0 - 0.012 * y);
    const double centre = t.x + t.lean * y + 0.06 * std::sin(y * 0.45 + unit_from(t.id) * 6.0);
    const double off = (dx * t.z - centre) / r;  // -1..1 across the trunk
    if (std::fabs(off) > 1.5) continue;
    // Edges widen with distance: far trunks dissolve into the air.
    const double edge = t.z * pixel * 1.2 + 0.004 * t.z;
    double cover = clamp01((1.0 - std::fabs(off)) * r / edge + 0.5);
    // The crown swallows the trunk gradually.
    cover *= smoothstep(CROWN, CROWN - 3.0, y);
    if (cover <= 0) continue;
    s.c = mix(s.c, shade_trunk(t, std::clamp(off, -1.0, 1.0), y, t.z), cover);
    if (cover > 0.5) {
      s.region = TRUNK;
      s.angle = static_cast<float>(-PI / 2 + std::atan(t.lean));
      s.depth = static_cast<float>(t.z);
      s.detail = 1.0f;
    }
  }
}

}  // namespace painter
