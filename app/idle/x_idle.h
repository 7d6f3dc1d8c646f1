#pragma once
// The X server's idle time (MIT-SCREEN-SAVER), on a connection of the idle mode's own, and the
// screen-saver daemons that may already run on the display. An application that resets the
// server's screen saver (XResetScreenSaver, as video players and SDL games do while they play)
// restarts that idle time, so it holds the ride back as it holds back the server's own saver.
#include <cstdint>
#include <memory>

#include "idle_source.h"
#include "idle_wait.h"
#include "session_bus.h"

struct _XDisplay;

namespace gladewend {

class XIdle {
 public:
  // Connects to the display that DISPLAY names and records in `offers` what it offers and
  // which daemon runs there (XScreenSaver on the display; mate-screensaver or
  // xfce4-screensaver on `bus`, which may be null); null when no display answers.
  static std::unique_ptr<XIdle> connect(SessionOffers& offers, SessionBus* bus);
  ~XIdle();
  XIdle(const XIdle&) = delete;
  XIdle& operator=(const XIdle&) = delete;

  // Starts a ride each time the display has been idle for `limit_ms` while none runs; returns
  // on a stop signal. The display's end ends the program at once, with status 0.
  void watch(std::uint32_t limit_ms, IdleWait& waiter, RideProcess& ride);

 private:
  explicit XIdle(_XDisplay* display) : display_(display) {}
  _XDisplay* display_;
};

}  // namespace gladewend
