#pragma once
// The idle mode's loop where the session is asked for its idle time (the X server, GNOME's idle
// monitor): the question goes out, its answer comes back through the one wait, and meanwhile
// the stop signals, the ride's end and the session bus are served. A failed, late or malformed
// answer is asked again a second later, with one line the first time; only the session's end
// ends the loop.
#include <cstdint>
#include <functional>
#include <optional>
#include <string>

#include "idle_bus.h"
#include "idle_wait.h"
#include "x_idle_query.h"

namespace gladewend {

// How the clock is asked: over its own X connection, or over the bus (GNOME's monitor).
struct AskedClock {
  XIdleQuery* x = nullptr;    // the X server's idle time, when that is the clock
  bool mutter = false;        // else GNOME's monitor over `bus`
  std::string teller;         // the clock as lines name it
  // GNOME's display server (compositor or X): its descriptor, and what reads what it sent,
  // false once it has gone, which is the session's end.
  int session_fd = -1;
  std::function<bool()> read_session = nullptr;
};

// Starts a ride each time the session has been idle for `limit_ms` while none runs and nothing
// holds it back. Returns on a stop signal, or when the display server has gone (the session's end);
// a Failure when the bus closes or GNOME's monitor leaves it for good. `bus` may be null (no
// session bus) for the X server's clock.
void watch_by_asking(const AskedClock& clock, IdleBus* bus, std::uint32_t limit_ms, IdleWait& waiter,
                     RideProcess& ride);

}  // namespace gladewend
