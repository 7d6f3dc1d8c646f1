#pragma once
// Last touches on the canvas and its conversion to 8-bit pixels.
#include <cstdint>

#include "image.h"
#include "strokes.h"

namespace painter {

Picture finish(const Canvas& canvas, uint64_t seed);

}  // namespace painter
