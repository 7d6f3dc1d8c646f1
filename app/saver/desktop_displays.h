#pragma once
// The desktop's displays as they are now. SDL 2 learns its display list when the video system
// starts, and on X it later notices only outputs whose cable comes or goes: a monitor switched
// off or on, or given another mode or place, stays as it was in SDL's list. On X the list is
// therefore read from the server's RandR monitors; elsewhere SDL's own list is used, which
// Wayland keeps up to date.
#include <X11/Xlib.h>

#include <memory>
#include <vector>

#include "display_layout.h"
#include "x_connection.h"

namespace gladewend {

class DesktopDisplays {
 public:
  // Call after SDL's video system has started.
  DesktopDisplays();

  // One rectangle per active display, in desktop pixels; one round trip to the X server.
  std::vector<DisplayRect> now() const;

  // Whether a window manager that follows the desktop conventions (EWMH) runs; assumed so off X.
  bool window_manager() const;

 private:
  XConnection x_;  // our own connection for the RandR queries; null when not on X
};

// The displays in SDL's list, as SDL last learnt them.
std::vector<DisplayRect> sdl_displays();

}  // namespace gladewend
