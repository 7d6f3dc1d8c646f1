#pragma once
// The saver's SDL windows: one borderless full-screen window on every display of the desktop,
// each showing its own ride, following displays that come and go through the DisplayFollower;
// or the one window of --windowed.
#include <SDL.h>

#include <optional>
#include <vector>

#include "desktop_displays.h"
#include "display_follower.h"
#include "input_event.h"
#include "ride_screen.h"
#include "sdl_session.h"

namespace gladewend {

class SaverWindows {
 public:
  // Opens the windows. Needs SDL's video system started.
  explicit SaverWindows(bool windowed);

  // The windows' surfaces, into `list` (emptied first).
  void screens(std::vector<RideScreen>& list) const;
  void present() const;
  // Fills every window with black and shows it: what the windows show until the plate is in,
  // and the first touch of their surfaces, here and in the X server, paid while it decodes.
  void present_black() const;
  // The X window ids of the windows into `out` (emptied first, its memory kept), in the order
  // of `screens`; none off X.
  void x_windows(std::vector<unsigned long>& out) const;

  // The top-left corner on the desktop of the window with SDL's `window_id`; none for a window
  // that is not (or no longer) ours.
  std::optional<PointerPos> origin(Uint32 window_id) const;

  // Reads the desktop's displays at once on the next `follow_displays`, not a poll later.
  void check_displays_soon() { check_now_ = true; }
  // About twice a second (or when asked to), matches the windows to the desktop's displays:
  // a window for every new display, none for one that is gone.
  void follow_displays();

 private:
  struct Shown {
    int id;  // the ride's id, which its scene is kept under
    WindowPtr window;
  };

  bool windowed_;
  DesktopDisplays desktop_;
  DisplayFollower follower_;
  std::vector<Shown> shown_;
  Uint64 next_check_ = 0;  // SDL ticks, ms
  bool check_now_ = false;

  void open(const DisplayRide& ride);  // during the run
};

}  // namespace gladewend
