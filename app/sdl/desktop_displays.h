#pragma once
// The desktop's displays as they are now. SDL 2 learns its display list when the video system
// starts, and on X it later notices only outputs whose cable comes or goes; on X the list is
// therefore read from the server's RandR monitors (randr_monitors.h); elsewhere SDL's own list
// is used.
#include <memory>
#include <vector>

#include "display_layout.h"
#include "randr_monitors.h"

namespace gladewend {

class DesktopDisplays {
 public:
  // Call after SDL's video system has started.
  DesktopDisplays();

  // One rectangle per active display, in desktop pixels.
  std::vector<DisplayRect> now() const;

  // Whether a window manager that follows the desktop conventions (EWMH) runs; assumed so off X.
  bool window_manager() const;

 private:
  std::unique_ptr<RandrMonitors> randr_;  // null when not on X
};

// The displays in SDL's list, as SDL last learnt them.
std::vector<DisplayRect> sdl_displays();

}  // namespace gladewend
