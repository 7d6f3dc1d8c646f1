#pragma once
// The painting's composition, which the painter paints and the saver's view geometry is tuned
// to: the path's vanishing point, as fractions of the plate's width and height. Plain numbers, so
// that the painter reads them without the rest of the program.

namespace gladewend::composition {

inline constexpr double VANISHING_X = 0.5;   // of the plate's width
inline constexpr double VANISHING_Y = 0.17;  // of the plate's height, from the top

}  // namespace gladewend::composition
