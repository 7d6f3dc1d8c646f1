// Ferns and tufts of grass along both edges of the path, in perspective.
#include <cmath>

#include "forest.h"
#include "mathx.h"
#include "random.h"
#include "shapes.h"

namespace painter {
namespace {

struct Spot {
  P2 foot;       // heights
  double scale;  // heights per metre at the plant's distance
  double z;      // metres
  double light;  // 0 shade .. 1 sun
};

Spot place(double x, double z, double light) {
  return {{x / z, kHorizon + kEye / z}, 1.0 / z, z, light};
}

// Haze and light on a plant's colour, as the air would do at its distance.
Rgb weather(Rgb c, const Spot& s) {
  const Rgb lit = c * rgb8(290, 270, 200) + rgb8(24, 18, 0);
  c = mix(c * 0.7, lit, 0.8 * s.light);
  return mix(c, rgb8(170, 186, 176), 0.8 * (1.0 - std::exp(-s.z / 75.0)));
}

void fern(Scene& s, const View& v, const Spot& at, double size, Rng& rng) {
  const int fronds = 7 + static_cast<int>(rng.below(5));
  for (int i = 0; i < fronds; ++i) {
    const double a = -kPi / 2 + rng.range(-1.25, 1.25);  // fanning upward
    const double l = size * at.scale * rng.range(0.7, 1.1);
    const P2 tip = at.foot + P2{std::cos(a) * l * 1.1, std::sin(a) * l * 0.55 + l * 0.15};
    const P2 mid = at.foot + P2{std::cos(a) * l * 0.6, std::sin(a) * l * 0.9};
    const double w = l * 0.12;
    const Rgb leaf = mix(rgb8(58, 96, 34), rgb8(112, 146, 48), rng.unit());
    const double pitch = rng.range(9.0, 12.0);
    draw_band(s, v, bezier(at.foot, mid, tip, 12), w, w * 0.15, kPlant, static_cast<float>(at.z), 1.0,
              [&](double t, double across) {
                // Pinnae: slanted leaflets with dark gaps between them.
                const double f = t * pitch + std::fabs(across) * 0.7;
                const double gap = smoothstep(0.7, 0.98, f - std::floor(f));
                const double rib = smoothstep(0.15, 0.0, std::fabs(across));
                Rgb c = leaf * (0.65 + 0.45 * t) * (1.0 - 0.25 * gap) * (1.0 - 0.15 * rib);
                return weather(c, at);
              });
  }
}

void tuft(Scene& s, const View& v, const Spot& at, double size, Rng& rng) {
  const int blades = 6 + static_cast<int>(rng.below(8));
  for (int i = 0; i < blades; ++i) {
    const double l = size * at.scale * rng.range(0.5, 1.0);
    const double lean = rng.range(-0.5, 0.5);
    const P2 foot = at.foot + P2{rng.range(-0.15, 0.15) * size * at.scale, 0};
    const P2 tip = foot + P2{lean * l, -l};
    const P2 mid = foot + P2{lean * l * 0.2, -l * 0.6};
    const Rgb blade = mix(rgb8(70, 100, 36), rgb8(150, 160, 70), rng.unit());
    draw_band(s, v, bezier(foot, mid, tip, 6), size * at.scale * 0.035, 0.0, kPlant, static_cast<float>(at.z), 1.0,
              [&](double t, double) { return weather(blade * (0.7 + 0.5 * t), at); });
  }
}

}  // namespace

void paint_undergrowth(Scene& s, const View& v, const Forest& f) {
  Rng rng(f.seed ^ 0x6665726Eull);
  std::vector<std::pair<double, int>> order;  // far to near: (z, side)
  std::vector<Spot> spots;
  std::vector<double> sizes;
  std::vector<int> kinds;
  for (int side = -1; side <= 1; side += 2) {
    for (double z = 3.2; z < 90.0; z *= rng.range(1.04, 1.12)) {
      const double off = path_half_width(f, z) + rng.range(0.1, 1.8);
      const double light = rng.unit() < 0.25 + 0.5 * smoothstep(10.0, 90.0, z) ? 1.0 : 0.0;
      spots.push_back(place(path_centre(z) + side * off, z, light));
      sizes.push_back(rng.range(0.45, 0.9));
      kinds.push_back(rng.unit() < 0.55 ? 0 : 1);
    }
  }
  std::vector<std::size_t> idx(spots.size());
  for (std::size_t i = 0; i < idx.size(); ++i) idx[i] = i;
  for (std::size_t i = 1; i < idx.size(); ++i)
    for (std::size_t j = i; j > 0 && spots[idx[j - 1]].z < spots[idx[j]].z; --j) std::swap(idx[j - 1], idx[j]);
  for (std::size_t i : idx) {
    if (kinds[i] == 0)
      fern(s, v, spots[i], sizes[i], rng);
    else
      tuft(s, v, spots[i], sizes[i] * 0.7, rng);
  }
}

}  // namespace painter
