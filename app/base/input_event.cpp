/*
 * Turns a position in a window into one on the desktop, with saturation.
 */
#include "input_event.h"

#include <algorithm>
#include <limits>

namespace gladewend {

namespace {

int held_in_int(long long v) {
  return static_cast<int>(std::clamp<long long>(v, std::numeric_limits<int>::min(), std::numeric_limits<int>::max()));
}

}  // namespace

PointerPos on_desktop(PointerPos window_origin, PointerPos in_window) {
  // Widened before the addition, since an int sum could overflow, which is undefined.
  return {held_in_int(static_cast<long long>(window_origin.x) + in_window.x),
          held_in_int(static_cast<long long>(window_origin.y) + in_window.y)};
}

}  // namespace gladewend
