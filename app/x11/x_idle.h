#pragma once
// The X server's idle time (MIT-SCREEN-SAVER), on a connection of its own, and whether
// XScreenSaver already runs on the display. An application that resets the server's screen
// saver (XResetScreenSaver, as video players and SDL games do while they play) restarts that
// idle time, so it holds the ride back as it holds back the server's own saver.
#include <cstdint>
#include <memory>
#include <optional>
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

  // The connection's descriptor, readable when the server has sent something.
  int fd() const;
  // Reads and drops what the server has sent.
  void drain();
  // The time since the last input, ms; none when the server does not say.
  std::optional<std::uint32_t> idle_ms();
  // From now on the display's end ends the program at once with status 0: the session has
  // ended, and Xlib allows no return from its handler.
  void end_with_display();

 private:
  explicit XIdle(XConnection x, bool has_idle_time) : x_(std::move(x)), has_idle_time_(has_idle_time) {}
  XConnection x_;
  bool has_idle_time_;
};

}  // namespace gladewend
