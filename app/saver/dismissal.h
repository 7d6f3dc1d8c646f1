#pragma once
// When the saver ends: a key or button press, a close request, or a pointer movement of more
// than 6 pixels on either axis from the first position seen after the first 0.6 s. Positions are
// on the desktop, whichever of the saver's windows the pointer is over.
#include <optional>

namespace gladewend {

struct InputEvent {
  enum class Kind { KeyDown, ButtonDown, Motion, Quit, Other };
  Kind kind;
  int x = 0, y = 0;  // pointer position in desktop pixels, for Motion
};

struct PointerPos {
  int x, y;
  bool operator==(const PointerPos&) const = default;
};

// A position in a window's pixels on the desktop, given the window's top-left corner there.
// Sums beyond the range of int are held at its ends.
PointerPos on_desktop(PointerPos window_origin, PointerPos in_window);

class DismissalWatch {
 public:
  bool running = true;
  std::optional<PointerPos> mouse0;  // the reference; once set it never moves

  // `since_start` is the time, in seconds on a monotonic clock, from the start of the run to the
  // frame that drains the event (not the event's own time). The wall clock's frame time will
  // not do: set back, it would hold motion off for as long as it went back.
  void handle(const InputEvent& event, double since_start);
};

}  // namespace gladewend
