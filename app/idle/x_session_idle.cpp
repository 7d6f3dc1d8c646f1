/*
 * Opens the X display and records its offers, preferring XScreenSaver over the bus daemon; without
 * a display, `offers` stays untouched.
 */
#include "x_session_idle.h"

namespace gladewend {

std::unique_ptr<XIdle> connect_x_idle(SessionOffers& offers, const std::string& bus_daemon) {
  std::unique_ptr<XIdle> x = XIdle::connect();
  if (!x) return nullptr;
  offers.x11 = x->display_name();
  offers.x_screensaver = x->has_idle_time();
  offers.daemon = x->xscreensaver_runs() ? "XScreenSaver" : bus_daemon;
  return x;
}

}  // namespace gladewend
