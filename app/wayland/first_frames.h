#pragma once
// Every output shows its first frame of the ride together: no window's first frame is drawn
// until every window has its size from the compositor, so none is left showing the desktop
// while another already shows the ride. A window the compositor never sizes holds the others
// back for at most FIRST_FRAMES_WAIT_S.
#include <optional>

namespace gladewend {

inline constexpr double FIRST_FRAMES_WAIT_S = 3.0;  // seconds from the first sized window

class FirstFrames {
 public:
  // Whether the windows may draw, given whether every window is sized now and the time in
  // seconds on a steady clock. Once true, always true: later windows (an output plugged in)
  // join the ride that others already show.
  bool open(bool all_sized, double now);

 private:
  std::optional<double> first_seen_;  // when open was first asked
  bool open_ = false;
};

}  // namespace gladewend
