#include "wayland_idle.h"

#include <wayland-client.h>

#include <poll.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <optional>

#include "ext-idle-notify-v1-client-protocol.h"
#include "idle-client-protocol.h"
#include "idle_clock.h"

namespace gladewend {

struct WaylandIdle::Globals {
  wl_registry* registry = nullptr;
  wl_seat* seat = nullptr;  // the first seat: a desktop session has one
  ext_idle_notifier_v1* ext = nullptr;
  org_kde_kwin_idle* kde = nullptr;
};

namespace {

void announce(void* data, wl_registry* registry, uint32_t name, const char* interface, uint32_t) {
  auto* g = static_cast<WaylandIdle::Globals*>(data);
  if (!g->seat && std::strcmp(interface, wl_seat_interface.name) == 0)
    g->seat = static_cast<wl_seat*>(wl_registry_bind(registry, name, &wl_seat_interface, 1));
  else if (!g->ext && std::strcmp(interface, ext_idle_notifier_v1_interface.name) == 0)
    g->ext = static_cast<ext_idle_notifier_v1*>(wl_registry_bind(registry, name, &ext_idle_notifier_v1_interface, 1));
  else if (!g->kde && std::strcmp(interface, org_kde_kwin_idle_interface.name) == 0)
    g->kde = static_cast<org_kde_kwin_idle*>(wl_registry_bind(registry, name, &org_kde_kwin_idle_interface, 1));
}

void withdraw(void*, wl_registry*, uint32_t) {}

const wl_registry_listener registry_listener = {announce, withdraw};

// The compositor's word: idle since the limit passed without input, until input comes.
// `armed`: no ride started in this idle stretch yet.
struct IdleState {
  bool idle = false;
  bool armed = true;
};

void went_idle(IdleState* s) { s->idle = true; }
void resumed(IdleState* s) {
  s->idle = false;
  s->armed = true;
}

void ext_idled(void* data, ext_idle_notification_v1*) { went_idle(static_cast<IdleState*>(data)); }
void ext_resumed(void* data, ext_idle_notification_v1*) { resumed(static_cast<IdleState*>(data)); }
const ext_idle_notification_v1_listener ext_listener = {ext_idled, ext_resumed};

void kde_idle(void* data, org_kde_kwin_idle_timeout*) { went_idle(static_cast<IdleState*>(data)); }
void kde_resumed(void* data, org_kde_kwin_idle_timeout*) { resumed(static_cast<IdleState*>(data)); }
const org_kde_kwin_idle_timeout_listener kde_listener = {kde_idle, kde_resumed};

using Clock = std::chrono::steady_clock;

int ms_until(Clock::time_point t) {
  const auto left = std::chrono::ceil<std::chrono::milliseconds>(t - Clock::now()).count();
  return left > 0 ? static_cast<int>(left) : 0;
}

}  // namespace

WaylandIdle::WaylandIdle(wl_display* display, std::unique_ptr<Globals> globals)
    : display_(display), globals_(std::move(globals)) {}

std::unique_ptr<WaylandIdle> WaylandIdle::connect(SessionOffers& offers) {
  // A Wayland session names its compositor; without a name there is none to ask (and the
  // library's guess, wayland-0, would only print a complaint where no runtime folder is set).
  const char* name = std::getenv("WAYLAND_DISPLAY");
  const char* socket = std::getenv("WAYLAND_SOCKET");
  if ((!name || !*name) && (!socket || !*socket)) return nullptr;
  wl_display* display = wl_display_connect(nullptr);
  if (!display) return nullptr;
  auto globals = std::make_unique<Globals>();
  globals->registry = wl_display_get_registry(display);
  wl_registry_add_listener(globals->registry, &registry_listener, globals.get());
  if (wl_display_roundtrip(display) < 0) {
    wl_display_disconnect(display);
    return nullptr;
  }
  offers.wayland = name && *name ? name : "wayland-0";
  offers.seat = globals->seat != nullptr;
  offers.ext_idle = globals->ext != nullptr;
  offers.kde_idle = globals->kde != nullptr;
  return std::unique_ptr<WaylandIdle>(new WaylandIdle(display, std::move(globals)));
}

WaylandIdle::~WaylandIdle() { wl_display_disconnect(display_); }

int WaylandIdle::fd() const { return wl_display_get_fd(display_); }

bool WaylandIdle::read() {
  while (wl_display_prepare_read(display_) != 0)
    if (wl_display_dispatch_pending(display_) < 0) return false;
  if (wl_display_read_events(display_) < 0) return false;  // readable: this does not block
  return wl_display_dispatch_pending(display_) >= 0;
}

void WaylandIdle::watch(IdleSource source, std::uint32_t limit_ms, IdleWait& waiter, RideProcess& ride, IdleBus* bus) {
  IdleState state;
  if (source == IdleSource::ExtIdleNotifier) {
    auto* n = ext_idle_notifier_v1_get_idle_notification(globals_->ext, limit_ms, globals_->seat);
    ext_idle_notification_v1_add_listener(n, &ext_listener, &state);
  } else {
    auto* t = org_kde_kwin_idle_get_idle_timeout(globals_->kde, globals_->seat, limit_ms);
    org_kde_kwin_idle_timeout_add_listener(t, &kde_listener, &state);
  }
  const auto limit = std::chrono::milliseconds(limit_ms);
  const auto recheck_after = std::chrono::milliseconds(IdleClock::RECHECK_MS);
  std::optional<Clock::time_point> held_until;  // a ride held back: looked at again then
  bool deciding = false;                        // the desktop's inhibitors are being asked
  bool told_idle = false;                       // what the bus was last told of the idle time
  const auto start = [&] {
    ride.start();
    state.armed = false;
  };
  const int fd = wl_display_get_fd(display_);
  for (;;) {
    while (wl_display_prepare_read(display_) != 0)
      if (wl_display_dispatch_pending(display_) < 0) return ride.stop();
    if (wl_display_flush(display_) < 0 && errno != EAGAIN) {
      wl_display_cancel_read(display_);
      return ride.stop();  // the compositor has gone: the session has ended
    }
    pollfd fds[2] = {{fd, POLLIN, 0}, {-1, 0, 0}};
    std::size_t n = 1;
    if (bus) fds[n++] = bus->poll_entry();
    int timeout = bus ? bus->timeout_ms() : -1;
    if (held_until) timeout = timeout < 0 ? ms_until(*held_until) : std::min(timeout, ms_until(*held_until));
    const Woken woken = waiter.wait({fds, n}, timeout, &ride);
    if (woken == Woken::Source && fds[0].revents) {
      if (wl_display_read_events(display_) < 0) return ride.stop();
    } else {
      wl_display_cancel_read(display_);
    }
    if (wl_display_dispatch_pending(display_) < 0) return ride.stop();
    if (woken == Woken::Stop) return ride.stop();
    if (woken == Woken::RideEnded) ride.reap();
    if (bus) {
      bus->service();
      // What GetSessionIdleTime answers: the compositor says only when the limit has passed.
      if (state.idle != told_idle) bus->idle_seen(state.idle ? limit_ms : 0);
      told_idle = state.idle;
    }
    // One ride per idle stretch: the compositor says idle once, and again only after input.
    if (!state.idle || !state.armed || ride.running() || deciding) {
      if (!state.idle) held_until.reset();
      continue;
    }
    const auto now = Clock::now();
    if (held_until && now < *held_until) continue;
    held_until.reset();
    if (!bus) {
      start();
      continue;
    }
    if (bus->held()) {
      held_until = now + recheck_after;
      continue;
    }
    // The end of a player's last inhibit, or its word that the user was active, counts as input.
    if (const auto active = bus->last_activity(); active && now - *active < limit) {
      held_until = *active + limit;
      continue;
    }
    deciding = true;
    bus->ask_desktop([&](bool inhibited) {
      deciding = false;
      if (inhibited || bus->held()) held_until = Clock::now() + recheck_after;
      else if (state.idle && state.armed && !ride.running()) start();
    });
  }
}

}  // namespace gladewend
