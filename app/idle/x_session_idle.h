#pragma once
// The idle mode on an X session: the display's offers and its daemon for the choice of the idle
// clock, then the rides started by the X server's idle time (../x11/x_idle.h).
#include <cstdint>
#include <memory>

#include "idle_source.h"
#include "idle_wait.h"
#include "session_bus.h"
#include "x_idle.h"

namespace gladewend {

// Connects to the display that DISPLAY names and records in `offers` what it offers and which
// daemon runs there (XScreenSaver on the display; mate-screensaver or xfce4-screensaver on
// `bus`, which may be null); null when no display answers.
std::unique_ptr<XIdle> connect_x_idle(SessionOffers& offers, SessionBus* bus);

// Starts a ride each time the display has been idle for `limit_ms` while none runs; returns on
// a stop signal. The display's end ends the program at once, with status 0.
void watch_x_idle(XIdle& x, std::uint32_t limit_ms, IdleWait& waiter, RideProcess& ride);

}  // namespace gladewend
