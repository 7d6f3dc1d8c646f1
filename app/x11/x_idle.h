#pragma once
// What the idle mode looks at on an X display before it chooses its clock: whether the server
// offers its idle time (MIT-SCREEN-SAVER) and whether XScreenSaver already runs there. The idle
// time itself is asked without waiting (x_idle_query.h). An application that resets the
// server's screen saver (XResetScreenSaver, as video players and SDL games do while they play)
// restarts that idle time, so it holds the ride back as it holds back the server's own saver.
#include <memory>
#include <string>

#include "x_connection.h"

namespace gladewend {

class XIdle {
 public:
  // Connects to the display that DISPLAY names; null when no display answers.
  static std::unique_ptr<XIdle> connect();

  // The display's name, as Xlib gives it: ":0".
  std::string display_name() const;
  // The server offers MIT-SCREEN-SAVER.
  bool has_idle_time() const { return has_idle_time_; }
  // XScreenSaver's daemon runs on the display.
  bool xscreensaver_runs() const;

 private:
  explicit XIdle(XConnection x, bool has_idle_time) : x_(std::move(x)), has_idle_time_(has_idle_time) {}
  XConnection x_;
  bool has_idle_time_;
};

}  // namespace gladewend
