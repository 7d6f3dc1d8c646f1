#pragma once
// The one thing the frame loop (../ride) drives, whatever shows or keeps the frames: SDL's
// windows, our Wayland presenter, a screen-saver daemon's window, capture's offscreen frames.
// A shown presenter has one screen per ride on each display of the desktop (or the one window of
// --windowed), hands over the input of every seat as InputEvents with pointer positions in the
// desktop's layout (each screen's origin in the layout added to the position in its window),
// presents the frame and follows displays that come and go through the one DisplayFollower.
#include <vector>

#include "frame_clock.h"
#include "input_event.h"
#include "ride_screen.h"

namespace gladewend {

class Presenter {
 public:
  virtual ~Presenter() = default;

  // The clock the frames' time and delta come from.
  virtual FrameClock& clock() = 0;
  // The screens for the coming frame into `list` (emptied first), which the frame loop keeps.
  // False ends the run at once, the frame undrawn.
  virtual bool screens(std::vector<RideScreen>& list) = 0;
  // Handles what the display server has sent, without waiting: the input since the last call
  // is added to `input` in order (a window closed by someone else is a Quit), and displays that
  // came or went are followed. A presenter that reads no input adds nothing.
  virtual void pump(std::vector<InputEvent>& input) { (void)input; }
  // The plate is in and the scenes are made: the first frame follows.
  virtual void begin() {}
  // Shows (or keeps) the frame just drawn on every screen; false ends the run at once.
  virtual bool present() = 0;
  // True while nothing drawn could be seen (the display blanked or powered down, every window
  // unmapped or covered): no frame is then drawn. A backend whose server asks for each frame it
  // will show (Wayland's frame callbacks) has nothing to tell here.
  virtual bool dark() { return false; }
  // While dark: waits up to `ms` milliseconds for input or a stop, sleeping meanwhile; what it
  // takes is handed out by the next `pump`.
  virtual void idle(int ms) { (void)ms; }
};

}  // namespace gladewend
