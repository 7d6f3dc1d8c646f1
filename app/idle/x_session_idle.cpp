#include "x_session_idle.h"

#include "idle_clock.h"

namespace gladewend {

std::unique_ptr<XIdle> connect_x_idle(SessionOffers& offers, SessionBus* bus) {
  std::unique_ptr<XIdle> x = XIdle::connect();
  if (!x) return nullptr;
  offers.x11 = x->display_name();
  offers.x_screensaver = x->has_idle_time();
  if (x->xscreensaver_runs()) offers.daemon = "XScreenSaver";
  else if (bus && bus->has_owner("org.mate.ScreenSaver")) offers.daemon = "mate-screensaver";
  else if (bus && bus->has_owner("org.xfce.ScreenSaver")) offers.daemon = "xfce4-screensaver";
  return x;
}

void watch_x_idle(XIdle& x, std::uint32_t limit_ms, IdleWait& waiter, RideProcess& ride) {
  x.end_with_display();
  IdleClock clock(limit_ms);
  const auto drain = [&] {
    x.drain();
    return true;
  };
  const auto ask = [&](std::uint64_t) -> std::optional<IdleAnswer> {
    const std::optional<std::uint32_t> idle = x.idle_ms();
    if (!idle) return std::nullopt;
    return IdleAnswer{*idle, false};
  };
  watch_by_asking(waiter, ride, clock, x.fd(), drain, ask, limit_ms);
}

}  // namespace gladewend
