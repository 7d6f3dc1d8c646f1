#pragma once
// When the saver ends: a key or button press, a close request, or a pointer movement of more
// than 6 pixels on either axis from the first position seen after the first 0.6 s. Positions are
// on the desktop, whichever of the saver's windows the pointer is over.
#include <optional>

#include "input_event.h"

namespace gladewend {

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
