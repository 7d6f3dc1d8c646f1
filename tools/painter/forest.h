#pragma once
// Where things stand in the world. Metres; x to the right, y up from the path, z ahead.
#include <cstdint>
#include <vector>

namespace painter {

struct Trunk {
  double x, z;   // foot of the trunk
  double r;      // radius at breast height
  double lean;   // metres of sideways shift per metre of height
  uint64_t id;   // texture seed
};

struct Forest {
  uint64_t seed;
  std::vector<Trunk> trunks;  // far to near
};

Forest make_forest(uint64_t seed);

// The path: its centre line and half width at distance z.
double path_centre(double z);
double path_half_width(const Forest& f, double z);

// The leafy tunnel: an elliptic arch over the path, a little irregular along z.
struct Arch {
  double a, b;  // half width and half height, metres
};
inline constexpr double ARCH_CENTRE_Y = 2.2;   // metres above the path
inline constexpr double TUNNEL_END = 150.0;   // metres: beyond, the clearing in full sun
Arch arch_at(const Forest& f, double z);

}  // namespace painter
