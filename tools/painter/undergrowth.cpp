// Ferns and tufts of grass along both edges of the path, in perspective.
#include <cmath>

#include "forest.h"
#include "mathx.h"
#include "random.h"
#include "plant.h"
#include "shapes.h"

namespace painter {
namespace {

void tuft(Scene& s, const View& v, const Spot& at, double size, Rng& rng) {
  const int blades = 6 + static_cast<int>(rng.below(8));
  for (int i = 0; i < blades; ++i) {
    const double l = size * at.scale * rng.range(0.5, 1.0);
    const double lean = rng.range(-0.5, 0.5);
    const P2 foot = at.foot + P2{rng.range(-0.15, 0.15) * size * at.scale, 0};
    const P2 tip = foot + P2{lean * l, -l};
    // The middle point sits at 60% of the blade's height but takes only 20% of its lean, so the
    // blade rises nearly upright and bends over towards the tip; negative y is up.
    const P2 mid = foot + P2{lean * l * 0.2, -l * 0.6};
    const Rgb blade = mix(rgb8(70, 100, 36), rgb8(150, 160, 70), rng.unit());
    draw_band(s, v, bezier(foot, mid, tip, 6), size * at.scale * 0.035, 0.0, PLANT, static_cast<float>(at.z), 1.0,
              [&](double t, double) { return weather(blade * (0.7 + 0.5 * t), at); });
  }
}

}  // namespace

// Placement and drawing share one generator, so adding or removing a draw shifts the random
// choices that follow it.
void paint_undergrowth(Scene& s, const View& v, const Forest& f) {
  Rng rng(f.seed ^ 0x6665726Eull);
  std::vector<std::pair<double, int>> order;  // far to near: (z, side)
  std::vector<Spot> spots;
  std::vector<double> sizes;
  std::vector<int> kinds;
  for (int side = -1; side <= 1; side += 2) {
    // The step is a ratio, so gaps grow with distance: 0.13 to 0.38 at z = 3.2, but 2 to 6 at z =
    // 50.
    for (double z = 3.2; z < 90.0; z *= rng.range(1.04, 1.12)) {
      const double off = path_half_width(f, z) + rng.range(0.1, 1.8);
      // The chance of a bright plant climbs from 0.25 at z = 10 towards 0.75 at z = 90.
      const double light = rng.unit() < 0.25 + 0.5 * smoothstep(10.0, 90.0, z) ? rng.range(0.7, 1.0) : rng.range(0.0, 0.3);
      const double x = path_centre(z) + side * off;
      // Spots, sizes and kinds are parallel: push to all three together.
      spots.push_back(place(x, z, light));
      sizes.push_back(rng.range(0.4, 1.0));
      kinds.push_back(rng.unit() < 0.55 ? 0 : 1);
      if (kinds.back() == 0 && rng.unit() < 0.4) {  // ferns grow in clumps that overlap
        const double zz = z * rng.range(0.97, 1.05);
        spots.push_back(place(x + side * rng.range(0.2, 0.7), zz, rng.unit() < 0.5 ? light : 0.4 * light));
        sizes.push_back(rng.range(0.35, 0.8));
        kinds.push_back(0);
      }
    }
  }
  std::vector<std::size_t> idx(spots.size());
  for (std::size_t i = 0; i < idx.size(); ++i) idx[i] = i;
  // Insertion sort on indices, largest z first, leaves the parallel vectors untouched. It is
  // needed because each side was filled near to far.
  for (std::size_t i = 1; i < idx.size(); ++i)
    for (std::size_t j = i; j > 0 && spots[idx[j - 1]].z < spots[idx[j]].z; --j) std::swap(idx[j - 1], idx[j]);
  for (std::size_t i : idx) {
    if (kinds[i] == 0)
      paint_fern(s, v, spots[i], sizes[i], rng);
    else
      tuft(s, v, spots[i], sizes[i] * 0.7, rng);
  }
}

}  // namespace painter
