#pragma once
// Watches, on an X connection of its own, whether the ride can be seen at all: the server's own
// screen saver (MIT-SCREEN-SAVER), the monitors' power (DPMS, where the server has it) and the
// windows that show the ride (mapped, covered). Changes arrive as events; the server is also
// asked once a second. Off X (no DISPLAY, or a Wayland session without it) nothing is watched
// and the display is never dark.
#include <chrono>
#include <map>
#include <vector>

#include "darkness.h"
#include "x_connection.h"

namespace gladewend {

class DarkWatch {
 public:
  DarkWatch();

  // The X windows (their ids) that show the ride now. Nothing is asked of the server while they stay the
  // same; a window is watched from the moment it appears here.
  void watch(const std::vector<unsigned long>& windows);
  // Reads what the server sent since the last look; true while nothing of the ride can be seen.
  bool dark();

 private:
  void ask_server();
  void read_events();

  XConnection x_;  // null off X
  int saver_event_ = -1;  // the first event code of MIT-SCREEN-SAVER; -1 without it
  bool dpms_ = false;     // the server has DPMS
  DisplayState state_;
  std::map<unsigned long, WindowSight> windows_;  // by X window id
  std::chrono::steady_clock::time_point next_ask_{};
};

}  // namespace gladewend
