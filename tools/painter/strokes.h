#pragma once
// The brush pass: the base scene repainted with strokes, coarse to fine.
#include <cstdint>

#include "image.h"
#include "scene.h"

namespace painter {

struct Canvas {
  Grid<Rgb> color;
  Grid<float> paint;  // thickness of the paint layer, for the light on the impasto
};

Canvas paint_strokes(const Scene& scene, uint64_t seed);

}  // namespace painter
