#pragma once
// Sunlight through the canopy on the near things (the horse and the rider's hands): the rider
// is on the sunlit path, so its ragged flecks fall on them as they fall on the ground.
#include <cstdint>

namespace painter {

// 0 in the shade .. 1 in full sun at the picture point (hx, hy), in heights (see View). The
// flecks lie on surfaces about as high as the horse's neck, so they grow toward the bottom
// edge as those surfaces come nearer.
double near_sun(uint64_t seed, double hx, double hy);

}  // namespace painter
