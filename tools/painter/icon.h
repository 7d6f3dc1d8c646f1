#pragma once
// The desktop icon: a square cut from the plate around the horse's ears and the path up to
// the light, shrunk by averaging areas so it stays calm at 48 pixels.
#include "image.h"

namespace painter {

// The square of the plate the icon shows, in pixels of a plate of w × h (x0, y0: its top-left
// corner; side: its edge). It may start between pixels.
struct Square {
  double x0, y0, side;
};
Square icon_square(int w, int h);

// Each output pixel is the mean of the source area it covers, partly covered pixels weighted by
// the part covered. `area` must lie inside `src`; `size` ≥ 1.
Picture area_resample(const Picture& src, Square area, int size);

// The icon of `size` × `size` pixels cut from `plate`.
Picture cut_icon(const Picture& plate, int size);

}  // namespace painter
