#pragma once
// Where the converging lines of a picture meet (a road, a path, rails, an avenue, a corridor, a
// shoreline into the distance), found by letting every oblique edge vote along its own line.
// No SDL here.
#include <optional>

#include "constants.h"
#include "focus_image.h"

namespace gladewend {

struct VanishingPoint {
  NormPoint at;       // fractions of the picture's width and height
  double support;  // share of the straight oblique edges' weight whose lines pass through it
  double second;   // share of that weight in the second direction among those lines
};

// The point where lines of several directions meet, when the picture has one inside it; none for
// pictures whose edges do not converge (a subject on a plain ground, foliage, noise, flat color).
std::optional<VanishingPoint> find_vanishing_point(const FocusImage& img);

}  // namespace gladewend
