#pragma once
// The X desktop's monitors as they are now, read from the server's RandR monitors (RandR 1.5
// lists monitors, each of which may span several outputs), on a connection of our own. SDL 2
// learns its display list when its video system starts and later notices only outputs whose
// cable comes or goes; RandR also tells a monitor switched off or on, or given another mode or
// place.
#include <memory>
#include <vector>

#include "display_layout.h"
#include "x_connection.h"

namespace gladewend {

class RandrMonitors {
 public:
  // Null where the X server cannot be reached or lists no monitors (before RandR 1.5).
  static std::unique_ptr<RandrMonitors> open();

  // One rectangle per active monitor, in desktop pixels; one round trip to the server.
  std::vector<DisplayRect> now() const;

  // Whether a window manager that follows the desktop conventions (EWMH) runs.
  bool window_manager() const;

 private:
  explicit RandrMonitors(XConnection x) : x_(std::move(x)) {}
  XConnection x_;
};

}  // namespace gladewend
