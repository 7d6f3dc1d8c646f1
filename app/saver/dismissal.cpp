#include "dismissal.h"

#include <algorithm>
#include <cstdlib>

namespace gladewend {

namespace {

// Seconds after the start in which motion neither dismisses nor sets the reference: the pointer
// may still be settling from whatever started the saver.
constexpr double MOTION_GUARD = 0.6;
constexpr int MOTION_THRESHOLD = 6;  // pixels, on either axis by itself

}  // namespace

void DismissalWatch::handle(const InputEvent& event, double since_start) {
  switch (event.kind) {
    case InputEvent::Kind::KeyDown:
    case InputEvent::Kind::ButtonDown:
    case InputEvent::Kind::Quit:
      running = false;
      return;
    case InputEvent::Kind::Motion:
      if (!mouse0) {
        if (since_start > MOTION_GUARD) mouse0 = PointerPos{event.x, event.y};
        return;
      }
      // Compare in long long: positions far off-window must not overflow the difference.
      if (std::llabs(static_cast<long long>(event.x) - mouse0->x) > MOTION_THRESHOLD ||
          std::llabs(static_cast<long long>(event.y) - mouse0->y) > MOTION_THRESHOLD)
        running = false;
      return;
    case InputEvent::Kind::Other:
      return;
  }
}

}  // namespace gladewend
