#include "idle_mode.h"

#include <dbus/dbus.h>

#include <cstdio>
#include <memory>

#include "answer_limit.h"
#include "asking_watch.h"
#include "failure.h"
#include "idle_bus.h"
#include "idle_source.h"
#include "idle_wait.h"
#include "one_line.h"
#include "plate_load.h"
#include "probe_watch.h"
#include "ride_process.h"
#include "session_bus.h"
#include "session_lock.h"
#include "wayland_idle.h"
#include "x_idle_query.h"
#include "x_session_idle.h"

namespace gladewend {

namespace {

void say(const std::string& line) {
  std::printf("%s\n", line.c_str());
  std::fflush(stdout);
}

// Who serves what on the session bus, as far as the idle mode cares.
struct BusNames {
  bool mutter_idle = false;  // GNOME's idle monitor
  bool screensaver = false;  // org.freedesktop.ScreenSaver, served by the desktop or a daemon
  std::string daemon;        // a screen-saver daemon that starts its own savers, by name
};

// All the questions at once; false when a stop signal came first.
bool ask_names(SessionBus& bus, IdleWait& waiter, BusNames& names) {
  struct Question {
    const char* name;
    bool owned = false;
    bool answered = false;
  };
  Question questions[] = {{MUTTER_MONITOR_NAME}, {SCREENSAVER_NAME}, {"org.mate.ScreenSaver"}, {"org.xfce.ScreenSaver"}};
  for (Question& q : questions) {
    Message m = method_call(DBUS_SERVICE_DBUS, DBUS_PATH_DBUS, DBUS_INTERFACE_DBUS, "NameHasOwner");
    if (m) dbus_message_append_args(m.get(), DBUS_TYPE_STRING, &q.name, DBUS_TYPE_INVALID);
    bus.call(std::move(m), static_cast<int>(std::chrono::milliseconds(ANSWER_LIMIT).count()), [&q](DBusMessage* reply) {
      dbus_bool_t owned = FALSE;
      q.owned = read_reply(reply, DBUS_TYPE_BOOLEAN, &owned) && owned;
      q.answered = true;
    });
  }
  const auto all = [&] {
    for (const Question& q : questions)
      if (!q.answered) return false;
    return true;
  };
  if (!bus.settle(waiter, all, "the idle mode asked which services the session runs")) return false;
  names.mutter_idle = questions[0].owned;
  names.screensaver = questions[1].owned;
  names.daemon = questions[2].owned ? "mate-screensaver" : questions[3].owned ? "xfce4-screensaver" : "";
  return true;
}

// What the look at the session found, and the connections the watch goes on with.
struct Session {
  std::string bus_problem;  // why a bus that is named could not be reached
  std::unique_ptr<SessionBus> bus;
  BusNames names;
  SessionOffers offers;
  std::unique_ptr<WaylandIdle> wayland;
  std::unique_ptr<XIdleQuery> x_clock;  // on X: the server's clock, or on GNOME the server whose end is the session's
  IdleChoice choice;
};

// The bus first, with its own deadline, so that a bus that does not answer is named; then the
// compositor or the X server. False when a stop signal came first.
bool look_at_session(IdleWait& waiter, std::uint32_t limit_ms, Session& s) {
  bool stopped = false;
  s.bus = SessionBus::connect(waiter, s.bus_problem, stopped);
  if (stopped || (s.bus && !ask_names(*s.bus, waiter, s.names))) return false;
  s.offers.mutter_idle = s.names.mutter_idle;
  const ProbeWatch watch(waiter, "the desktop session did not answer within " + std::to_string(ANSWER_LIMIT.count()) +
                                     " s while its idle time was looked for");
  s.wayland = WaylandIdle::connect(s.offers);
  // Xlib's connection serves the look at the X server alone. It is closed only once the next
  // one is open: a server whose last client leaves resets itself, and takes no one meanwhile.
  const std::unique_ptr<XIdle> x = s.wayland ? nullptr : connect_x_idle(s.offers, s.names.daemon);
  s.choice = choose_idle_source(s.offers, limit_ms);
  if (s.choice.source && s.offers.x11 && !s.wayland) s.x_clock = XIdleQuery::connect();
  return true;
}

void watch(Session& s, std::uint32_t limit_ms, IdleWait& waiter, RideProcess& ride, IdleBus* bus) {
  switch (*s.choice.source) {
    case IdleSource::ExtIdleNotifier:
    case IdleSource::KdeIdle: return s.wayland->watch(*s.choice.source, limit_ms, waiter, ride, bus);
    case IdleSource::MutterIdleMonitor: {
      AskedClock gnome{nullptr, true, "GNOME's idle monitor (org.gnome.Mutter.IdleMonitor)"};
      if (s.wayland) {
        gnome.session_fd = s.wayland->fd();
        gnome.read_session = [&] { return s.wayland->read(); };
      } else if (s.x_clock) {
        gnome.session_fd = s.x_clock->fd();
        gnome.read_session = [&] {
          std::uint32_t unused = 0;
          return s.x_clock->read(unused) != XIdleQuery::Reply::Gone;
        };
      }
      return watch_by_asking(gnome, bus, limit_ms, waiter, ride);
    }
    case IdleSource::XScreenSaver:
      return watch_by_asking({s.x_clock.get(), false, "the X display '" + *s.offers.x11 + "'"}, bus, limit_ms, waiter,
                             ride);
  }
}

}  // namespace

int run_idle(std::uint32_t limit_ms, const IdlePainting& painting, const std::vector<std::string>& ride_args) {
  IdleWait waiter;  // first: a stop signal during the probes is kept for the loop
  // A file is decoded beside the probes; its format does not matter for the check.
  std::optional<PlateLoad> plate;
  if (!painting.folder) plate.emplace(painting.path, PlateFormat{0, PixelOrder{16, 8, 0}});
  Session s;
  if (!look_at_session(waiter, limit_ms, s)) return 0;
  if (!s.choice.source) throw Failure(s.choice.line);
  if (s.choice.source == IdleSource::XScreenSaver && !s.x_clock)
    throw Failure("the X display '" + *s.offers.x11 + "' did not let the idle mode ask for its idle time");
  if (plate && !plate->wait([&] { return !waiter.stop_pending(); })) return 0;  // a stop signal came first
  // Where the bus cannot be reached, the players that ask it to hold the ride back cannot be
  // heard: said once, and the idle time is watched all the same.
  if (!s.bus_problem.empty())
    std::fprintf(stderr, "%s\n",
                 one_line(s.bus_problem + "; players that ask the session bus to hold the screen saver back are not heard")
                     .c_str());

  SessionLock lock(s.offers);
  RideProcess ride(own_program(), ride_args);
  const bool mutter = s.choice.source == IdleSource::MutterIdleMonitor;
  std::unique_ptr<IdleBus> on_bus = s.bus ? std::make_unique<IdleBus>(*s.bus, !s.names.screensaver, mutter, ride) : nullptr;
  say(s.choice.line);
  watch(s, limit_ms, waiter, ride, on_bus.get());
  return 0;
}

}  // namespace gladewend
