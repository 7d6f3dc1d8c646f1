#pragma once
// What the saver needs of a display backend, whichever it is (SDL's windows on X11, our own
// Wayland presenter): one screen per ride on each display of the desktop (or the one window of
// --windowed), the input of every seat as InputEvents with pointer positions in the desktop's
// layout (each screen's origin in the layout added to the position in its window), the frame
// presented, and displays that come and go followed through the one DisplayFollower.
#include <vector>

#include "input_event.h"
#include "ride_screen.h"

namespace gladewend {

class Presenter {
 public:
  virtual ~Presenter() = default;

  // The screens for the coming frame into `list` (emptied first), which the frame loop keeps.
  virtual void screens(std::vector<RideScreen>& list) = 0;
  // Handles what the display server has sent, without waiting: the input since the last call
  // is added to `input` in order (a window closed by someone else is a Quit), and displays that
  // came or went are followed.
  virtual void pump(std::vector<InputEvent>& input) = 0;
  // Shows the frame just drawn on every screen.
  virtual void present() = 0;
  // True while nothing drawn could be seen (the display blanked or powered down, every window
  // unmapped or covered). A backend whose server asks for each frame it will show (Wayland's
  // frame callbacks) has nothing to tell here.
  virtual bool dark() { return false; }
  // While dark: waits up to `ms` milliseconds for input, sleeping meanwhile; what it takes is
  // handed out by the next `pump`.
  virtual void idle(int ms) { (void)ms; }
};

}  // namespace gladewend
