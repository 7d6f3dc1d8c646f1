#pragma once
// The Wayland compositor's idle notifications (ext_idle_notifier_v1, else org_kde_kwin_idle) on a
// connection of the idle mode's own. The compositor counts every input of the seat and holds
// the notification back while a client's idle inhibitor is shown (a video playing).
#include <cstdint>
#include <memory>

#include "idle_bus.h"
#include "idle_source.h"
#include "idle_wait.h"

struct wl_display;

namespace gladewend {

class WaylandIdle {
 public:
  // Connects to the compositor that WAYLAND_DISPLAY names and records what it offers in
  // `offers`; null when none answers.
  static std::unique_ptr<WaylandIdle> connect(SessionOffers& offers);
  ~WaylandIdle();
  WaylandIdle(const WaylandIdle&) = delete;
  WaylandIdle& operator=(const WaylandIdle&) = delete;

  // Starts a ride each time the seat has been idle for `limit_ms` (`source` is one of the two
  // protocols) while none runs and nothing on the session bus holds it back (`bus`, null where
  // there is none); returns on a stop signal or when the compositor goes away.
  void watch(IdleSource source, std::uint32_t limit_ms, IdleWait& waiter, RideProcess& ride, IdleBus* bus);

  // The connection's descriptor, while another clock is watched (GNOME's), and what reads what
  // came on it once it is readable: false when the compositor has gone.
  int fd() const;
  bool read();

  struct Globals;  // what the registry announced

 private:
  WaylandIdle(wl_display* display, std::unique_ptr<Globals> globals);
  wl_display* display_;
  std::unique_ptr<Globals> globals_;
};

}  // namespace gladewend
