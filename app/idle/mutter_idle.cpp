#include "mutter_idle.h"

namespace gladewend {

void watch_mutter_idle(SessionBus& bus, std::uint32_t limit_ms, IdleWait& waiter, RideProcess& ride) {
  IdleClock clock(limit_ms);
  auto drain = [&] { return bus.drain(); };
  auto ask = [&](std::uint64_t limit) -> std::optional<IdleAnswer> {
    const std::optional<std::uint64_t> idle = bus.mutter_idle_ms();
    if (!idle) return std::nullopt;
    // The session manager is asked only when it matters: once the limit has been reached.
    return IdleAnswer{*idle, *idle >= limit && bus.gnome_idle_inhibited()};
  };
  watch_by_asking(waiter, ride, clock, bus.fd(), drain, ask, limit_ms);
}

}  // namespace gladewend
