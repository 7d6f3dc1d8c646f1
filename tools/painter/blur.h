#pragma once
#include "image.h"

namespace painter {

// Approximately Gaussian blur of standard deviation `sigma` pixels (three box passes).
Grid<Rgb> blur(const Grid<Rgb>& src, double sigma);

}  // namespace painter
