#pragma once
// Which rides a new desktop layout asks for: one per display rectangle, kept while its
// rectangle stays, opened for a rectangle that appears, closed for one that is gone.
#include <vector>

namespace gladewend {

// A display's rectangle in desktop pixels.
struct DisplayRect {
  int x, y, w, h;
  bool operator==(const DisplayRect&) const = default;
};

// The window of --windowed, in pixels from the desktop's top-left corner.
inline constexpr DisplayRect WINDOWED{60, 40, 1100, 640};

struct LayoutChange {
  std::vector<DisplayRect> close;  // shown now, no longer a display
  std::vector<DisplayRect> open;   // a display without a ride yet, each once
  bool operator==(const LayoutChange&) const = default;
};

// `shown`: the rectangles that have a ride; `displays`: the desktop's displays now. Rectangles
// without area are no displays, and a mirrored pair (one rectangle twice) gets one ride. A
// layout without any display (every monitor switched off) changes nothing: the rides stay
// until a display comes back.
LayoutChange follow_layout(const std::vector<DisplayRect>& shown, const std::vector<DisplayRect>& displays);

}  // namespace gladewend
