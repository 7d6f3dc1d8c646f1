#pragma once
// Sunlight through the canopy on the ground: irregular, soft-edged flecks, each an image of the
// gaps in the leaves, stretched along the light's direction (the sun stands low, ahead).
#include <cstdint>

namespace painter {

struct Dapple {
  double lit;   // 0 shade .. 1 in the sun
  double core;  // 0 .. 1: the bright heart of a fleck, where several gaps overlap
};

// Light at the ground point (x, z), metres. `fine` (0..1) is how much detail a pixel there can
// still carry, `on_path` (0..1) whether the point lies on the path, whose roof is thinner, and
// `open` (0..1) how far the canopy has opened toward the clearing.
Dapple dapple(uint64_t seed, double x, double z, double fine, double on_path, double open);

}  // namespace painter
