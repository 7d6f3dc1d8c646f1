#pragma once
// GNOME's idle time: mutter offers no Wayland idle protocol, but the same clock on the session
// bus (org.gnome.Mutter.IdleMonitor), on Wayland and on X11 alike. GNOME's session inhibitors
// (org.gnome.SessionManager: a video playing, a presentation) hold the ride back.
#include <cstdint>

#include "idle_wait.h"
#include "session_bus.h"

namespace gladewend {

// Starts a ride each time the session has been idle for `limit_ms` while none runs and no
// inhibitor is held; returns on a stop signal, or when the bus or the monitor goes away.
void watch_mutter_idle(SessionBus& bus, std::uint32_t limit_ms, IdleWait& waiter, RideProcess& ride);

}  // namespace gladewend
