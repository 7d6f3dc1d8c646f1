#include "wayland_idle.h"

#include <wayland-client.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>

#include "ext-idle-notify-v1-client-protocol.h"
#include "idle-client-protocol.h"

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

// The compositor's word that the limit has passed without input; cleared by our start of a ride.
struct IdleState {
  bool idled = false;
};

void ext_idled(void* data, ext_idle_notification_v1*) { static_cast<IdleState*>(data)->idled = true; }
void ext_resumed(void* data, ext_idle_notification_v1*) { static_cast<IdleState*>(data)->idled = false; }
const ext_idle_notification_v1_listener ext_listener = {ext_idled, ext_resumed};

void kde_idle(void* data, org_kde_kwin_idle_timeout*) { static_cast<IdleState*>(data)->idled = true; }
void kde_resumed(void* data, org_kde_kwin_idle_timeout*) { static_cast<IdleState*>(data)->idled = false; }
const org_kde_kwin_idle_timeout_listener kde_listener = {kde_idle, kde_resumed};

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

void WaylandIdle::watch(IdleSource source, std::uint32_t limit_ms, IdleWait& waiter, RideProcess& ride) {
  IdleState state;
  if (source == IdleSource::ExtIdleNotifier) {
    auto* n = ext_idle_notifier_v1_get_idle_notification(globals_->ext, limit_ms, globals_->seat);
    ext_idle_notification_v1_add_listener(n, &ext_listener, &state);
  } else {
    auto* t = org_kde_kwin_idle_get_idle_timeout(globals_->kde, globals_->seat, limit_ms);
    org_kde_kwin_idle_timeout_add_listener(t, &kde_listener, &state);
  }
  const int fd = wl_display_get_fd(display_);
  for (;;) {
    while (wl_display_prepare_read(display_) != 0)
      if (wl_display_dispatch_pending(display_) < 0) return ride.stop();
    if (wl_display_flush(display_) < 0 && errno != EAGAIN) {
      wl_display_cancel_read(display_);
      return ride.stop();  // the compositor has gone: the session has ended
    }
    const Woken woken = waiter.wait(fd, -1, ride);
    if (woken == Woken::Source) {
      if (wl_display_read_events(display_) < 0) return ride.stop();
    } else {
      wl_display_cancel_read(display_);
    }
    if (wl_display_dispatch_pending(display_) < 0) return ride.stop();
    if (woken == Woken::Stop) return ride.stop();
    if (woken == Woken::RideEnded) ride.reap();
    // One ride per idle stretch: the compositor says idled once, and again only after input.
    if (state.idled && !ride.running()) ride.start();
    state.idled = false;
  }
}

}  // namespace gladewend
