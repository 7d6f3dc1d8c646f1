#pragma once
// One pixel's worth of the base scene, as the scene parts hand it over.
#include <cstdint>

#include "image.h"

namespace painter {

struct Sample {
  Rgb c;
  float angle = 0;      // stroke direction, radians
  uint8_t region = 0;   // Region
  float depth = 1e6f;   // metres
  float detail = 0.5f;  // 0..1
};

// Where the view ray through (dx, dy) meets the world; dx, dy in heights from the vanishing
// point (dy down). `pixel` is one pixel in heights.
struct Forest;
Sample sample_environment(const Forest& f, double dx, double dy, double pixel);

// Blends the trunks nearer than `s.depth` over `s`, nearest last.
void blend_trunks(const Forest& f, double dx, double dy, double pixel, Sample& s);

// Light of the clearing and the sky, bright toward the vanishing point.
Rgb sky_color(double dx, double dy);

}  // namespace painter
