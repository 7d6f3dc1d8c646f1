#pragma once
// The whole painting: base scene, brush strokes, finish.
#include <cstdint>

#include "image.h"

namespace painter {

// Paints the plate at width × height pixels. Same arguments, same pixels.
Picture paint(int width, int height, uint64_t seed);

}  // namespace painter
