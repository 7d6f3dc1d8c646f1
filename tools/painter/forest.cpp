#include "forest.h"

#include <cmath>

#include "noise.h"
#include "random.h"

namespace painter {

Forest make_forest(uint64_t seed) {
  Forest f{seed, {}};
  Rng rng(seed ^ 0x7265657374ull);
  std::vector<Trunk> near_to_far;
  for (int side = -1; side <= 1; side += 2) {
    // Nearest trunks stand just inside the picture's edge; each next one a ratio further on, so
    // they fall into an even rhythm on the picture.
    double z = side < 0 ? 5.2 : 6.0;
    while (z < TUNNEL_END - 10) {
      const double x = side * rng.range(2.4, 5.4);
      const double r = rng.range(0.22, 0.42);
      near_to_far.push_back({x, z, r, rng.range(-0.035, 0.035), rng.next()});
      z *= rng.range(1.2, 1.55);
    }
  }
  // A few slim saplings between the big trunks, closer to the path.
  for (int i = 0; i < 6; ++i) {
    const double side = (i % 2) ? 1.0 : -1.0;
    const double z = rng.range(9.0, 70.0);
    near_to_far.push_back({side * rng.range(2.1, 2.6), z, rng.range(0.07, 0.12),
                           rng.range(-0.06, 0.06), rng.next()});
  }
  // Paint far to near.
  for (std::size_t i = 1; i < near_to_far.size(); ++i)
    for (std::size_t j = i; j > 0 && near_to_far[j - 1].z < near_to_far[j].z; --j)
      std::swap(near_to_far[j - 1], near_to_far[j]);
  f.trunks = std::move(near_to_far);
  return f;
}

double path_centre(double z) { return 0.45 * std::sin(z / 21.0 + 0.8) - 0.3; }

double path_half_width(const Forest& f, double z) {
  return 1.45 + 0.25 * noise2(f.seed ^ 0x70617468ull, z / 9.0, 0.5);
}

Arch arch_at(const Forest& f, double z) {
  return {6.2 + 1.0 * noise2(f.seed ^ 0xA5ull, z / 17.0, 1.5),
          6.0 + 1.0 * noise2(f.seed ^ 0xA6ull, z / 23.0, 2.5)};
}

}  // namespace painter
