#pragma once
// The region of a picture that stands out: sharp detail against a smooth ground, a color unlike
// its surroundings, never a flat area such as open sky. No SDL here.
#include <optional>

#include "constants.h"
#include "focus_image.h"

namespace gladewend {

struct SalientRegion {
  NormPoint at;     // fractions of the picture's width and height
  double contrast;  // the region's peak against the picture's mean, 1 or more
};

// The centre of the most salient region, or none when nothing stands out (a flat picture, noise
// that is the same everywhere).
std::optional<SalientRegion> find_salient_region(const FocusImage& img);

}  // namespace gladewend
