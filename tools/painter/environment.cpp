// The leafy tunnel seen along the view ray: path and verges on the ground, leaves on the arch,
// sky through its holes, and the sunlit clearing where the tunnel ends.
#include <algorithm>
#include <cmath>
#include <limits>

#include "dapple.h"
#include "forest.h"
#include "mathx.h"
#include "noise.h"
#include "random.h"
#include "sample.h"
#include "scene.h"

namespace painter {
namespace {

constexpr double INF = std::numeric_limits<double>::infinity();

// Distance along z at which the ray (dx, -dy, 1) from the eye leaves the arch.
double arch_exit(const Arch& a, double dx, double dy) {
  const double k = EYE - ARCH_CENTRE_Y;
  const double qa = dx * dx / (a.a * a.a) + dy * dy / (a.b * a.b);
  const double qb = -2.0 * k * dy / (a.b * a.b);
  const double qc = k * k / (a.b * a.b) - 1.0;
  if (qa < 1e-12) return INF;
  return (-qb + std::sqrt(qb * qb - 4 * qa * qc)) / (2 * qa);
}

// How far the sun reaches down through the canopy at distance z (0 near, 1 in the clearing).
double openness(double z) { return std::pow(smoothstep(6.0, TUNNEL_END, z), 0.7); }

Sample shade_ground(const Forest& f, double x, double z, double fp, double dx, double dy) {
  const uint64_t seed = f.seed;
  const double fine = smoothstep(0.25, 0.04, fp);  // detail that a pixel can still carry
  const double q = x - path_centre(z);
  const double edge_wobble = 0.35 * fbm(seed ^ 11, z * 0.7, q > 0 ? 3.0 : 7.0, 3) * (0.3 + 0.7 * fine);
  const double hw = path_half_width(f, z) + edge_wobble;
  const double on_path = smoothstep(hw + 0.3, hw - 0.2, std::fabs(q));

  const double grain = fbm(seed ^ 12, x * 1.3, z * 0.5, 4);
  Rgb earth = mix(rgb8(176, 140, 98), rgb8(138, 108, 84), 0.5 + 0.5 * grain);
  const double rut = smoothstep(0.22, 0.06, std::fabs(std::fabs(q) - 0.6));
  earth = mix(earth, rgb8(112, 92, 84), 0.45 * rut);
  const double crown = smoothstep(0.3, 0.1, std::fabs(q)) * (0.5 + 0.5 * fbm(seed ^ 13, x * 3, z * 1.2, 2));
  earth = mix(earth, rgb8(120, 128, 70), 0.35 * crown);
  const Cell pebble = worley(seed ^ 14, x * 5.0, z * 5.0);
  earth = mix(earth, rgb8(190, 164, 128), 0.25 * fine * smoothstep(0.16, 0.06, pebble.f1));

  const double turf = fbm(seed ^ 15, x * 0.9, z * 0.6, 4);
  Rgb grass = mix(rgb8(52, 80, 36), rgb8(104, 126, 50), 0.5 + 0.6 * turf);
  const double bloom = fine * smoothstep(0.1, 0.04, worley(seed ^ 16, x * 3.0, z * 3.0).f1) *
                       smoothstep(-0.1, 0.3, turf);
  grass = mix(grass, rgb8(236, 226, 150), 0.8 * bloom);
  Rgb base = mix(grass, earth, on_path);

  // Dappled sunlight, warmer than the shade and brightest in the flecks' hearts.
  const double open = openness(z);
  const Dapple light = dapple(seed ^ 0xDA991Eull, x, z, fine, on_path, open);
  const Rgb shade = base * rgb8(168, 150, 158) * 0.85;
  const Rgb sun = base * rgb8(300, 276, 215) + rgb8(44, 32, 6);
  const Rgb heart = base * rgb8(110, 84, 36) + rgb8(52, 38, 10);
  Sample s;
  s.c = mix(shade, sun, light.lit * (0.7 + 0.3 * open)) + heart * (0.6 * light.core);
  s.region = on_path > 0.5 ? PATH : GROUND;
  // Strokes follow the ruts toward the vanishing point on the path, stand up like blades beside it.
  s.angle = on_path > 0.5 ? static_cast<float>(std::atan2(-dy, -dx))
                          : static_cast<float>(-PI / 2 + 0.5 * noise2(seed ^ 18, x * 2, z * 2));
  s.depth = static_cast<float>(z);
  s.detail = static_cast<float>(0.4 + 0.4 * fine);
  return s;
}

Sample shade_arch(const Forest& f, double x, double y, double z, double fp, double dx, double dy) {
  const uint64_t seed = f.seed;
  const double fine = smoothstep(1.0, 0.15, fp);
  const double theta = std::atan2(y - ARCH_CENTRE_Y, x);
  const double u = theta * 7.0;  // metres along the arch
  const double high = smoothstep(3.0, 7.0, y);  // 0 bushes by the path, 1 the roof of leaves
  const Cell clump = worley(seed ^ 21, u / 1.2, z / 1.2);
  const double bump = clamp01(1.0 - clump.f1 / 0.8);
  const double tint = unit_from(clump.id);
  const double open = openness(z);

  const double holes = fbm(seed ^ 22, u * 0.2, z * 0.07, 4) + 0.22 * (bump - 0.5) * fine;
  // Gaps open only in the roof of leaves and the far walls; the near walls stay dense.
  const double thr = lerp(0.6, 0.12, smoothstep(5.0, 7.5, y)) - 0.12 * open;
  const double hole = smoothstep(thr, thr + 0.04 + 0.1 * (1 - fine), holes);
  const double rim = smoothstep(thr - 0.25, thr, holes);  // leaves at a gap glow with light

  Rgb leaf = mix(rgb8(34, 62, 40), rgb8(96, 122, 44), clamp01(0.25 + 0.75 * tint * lerp(0.6, 1.0, high)));
  const double relief = lerp(0.8, 0.55 + 0.7 * std::pow(bump, 0.8), fine);
  const double light = 0.42 + 0.5 * open + 0.55 * rim * (0.4 + 0.6 * high);
  Rgb c = leaf * (relief * light);
  c = mix(c, rgb8(196, 214, 96), 0.35 * rim * high * bump);  // sun through the leaves

  Rgb gap;
  if (y > 3.5) {
    gap = sky_color(dx, dy);
  } else {
    // Through the undergrowth: the misty deep wood with its own faint trunks.
    const double stripes = noise2(seed ^ 23, u * 1.3, 0.0);
    gap = mix(rgb8(96, 124, 112), rgb8(150, 170, 150), 0.5 + 0.4 * stripes + 0.3 * open);
  }
  Sample s;
  s.c = mix(c, gap, hole);
  s.region = hole > 0.5 && y > 3.5 ? OPENING : CANOPY;
  s.angle = static_cast<float>(tint * 2 * PI);
  s.depth = static_cast<float>(hole > 0.5 ? 1e6 : z);
  s.detail = static_cast<float>(0.5 + 0.5 * fine);
  return s;
}

}  // namespace

Rgb sky_color(double dx, double dy) {
  const double r = std::hypot(dx, dy * 1.3);
  return mix(rgb8(255, 247, 222), rgb8(176, 204, 222), smoothstep(0.02, 0.6, r));
}

Sample sample_environment(const Forest& f, double dx, double dy, double pixel) {
  const double z_ground = dy > 1e-9 ? EYE / dy : INF;
  double z_arch = arch_exit(arch_at(f, 20.0), dx, dy);
  for (int i = 0; i < 3; ++i) z_arch = arch_exit(arch_at(f, std::min(z_arch, TUNNEL_END)), dx, dy);
  const double z = std::min(z_ground, z_arch);
  if (z >= TUNNEL_END) {
    Sample s;
    // The clearing: sunlit meadow below the horizon, bright haze above.
    s.c = dy > 0 ? mix(rgb8(255, 244, 206), rgb8(226, 214, 150), smoothstep(0.0, 0.05, dy))
                 : sky_color(dx, dy);
    s.region = OPENING;
    s.angle = static_cast<float>(std::atan2(dy, dx));
    // Fine brushes may still work here, so the deepest view sees no long smears in the glow.
    s.detail = 0.8f;
    return s;
  }
  const double x = dx * z, y = EYE - dy * z;
  const double reach = std::hypot(x, y - EYE);       // distance of the surface across the ray
  const double fp = z * pixel * std::max(1.0, z / std::max(reach, 0.5));  // metres per pixel
  if (z_ground <= z_arch) return shade_ground(f, x, z, fp, dx, dy);
  return shade_arch(f, x, y, z, fp, dx, dy);
}

void paint_environment(Scene& s, const View& v, const Forest& f) {
  for (int py = 0; py < v.h; ++py) {
    for (int px = 0; px < v.w; ++px) {
      const double dx = v.hx(px), dy = v.hy(py) - HORIZON;
      Sample smp = sample_environment(f, dx, dy, v.pixel());
      blend_trunks(f, dx, dy, v.pixel(), smp);
      s.color.at(px, py) = smp.c;
      s.angle.at(px, py) = smp.angle;
      s.region.at(px, py) = smp.region;
      s.depth.at(px, py) = smp.depth;
      s.detail.at(px, py) = smp.detail;
    }
  }
}

}  // namespace painter
