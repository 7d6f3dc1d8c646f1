#pragma once
// The idle mode on an X session: the display's offers and its daemon, for the choice of the
// idle clock (../x11/x_idle.h). The rides its server's idle time starts are asking_watch.h's.
#include <memory>
#include <string>

#include "idle_source.h"
#include "x_idle.h"

namespace gladewend {

// Connects to the display that DISPLAY names and records in `offers` what it offers and which
// daemon runs there: XScreenSaver on the display, else `bus_daemon` (mate-screensaver or
// xfce4-screensaver, found on the session bus; empty for none). Null when no display answers.
std::unique_ptr<XIdle> connect_x_idle(SessionOffers& offers, const std::string& bus_daemon);

}  // namespace gladewend
