#include "idle_mode.h"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>

#include "answer_limit.h"
#include "answer_watch.h"
#include "failure.h"
#include "idle_source.h"
#include "idle_wait.h"
#include "mutter_idle.h"
#include "ride_process.h"
#include "session_bus.h"
#include "wayland_idle.h"
#include "x_session_idle.h"

namespace gladewend {

namespace {

// One idle mode per session, so that two (an autostart entry and one started by hand) never run
// two rides at once: a lock in the user's runtime folder, named after the session's display,
// held for the life of the process. Where there is no runtime folder nothing is locked.
class SessionLock {
 public:
  explicit SessionLock(const SessionOffers& o) {
    const char* runtime = std::getenv("XDG_RUNTIME_DIR");
    if (!runtime || !*runtime) return;
    std::string display = o.wayland ? *o.wayland : o.x11 ? *o.x11 : "bus";
    for (char& c : display)
      if (c == '/') c = '_';
    const std::string path = std::string(runtime) + "/gladewend-idle-" + display + ".lock";
    fd_ = open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
    if (fd_ < 0) return;
    if (flock(fd_, LOCK_EX | LOCK_NB) != 0 && errno == EWOULDBLOCK)
      throw Failure("another gladewend --idle already watches this session (" + path + ")");
  }
  ~SessionLock() {
    if (fd_ >= 0) close(fd_);
  }
  SessionLock(const SessionLock&) = delete;
  SessionLock& operator=(const SessionLock&) = delete;

 private:
  int fd_ = -1;
};

void say(const std::string& line) {
  std::printf("%s\n", line.c_str());
  std::fflush(stdout);
}

}  // namespace

int run_idle(std::uint32_t limit_ms, const std::vector<std::string>& ride_args) {
  IdleWait waiter;  // first: a stop signal during the probes is kept for the loop
  SessionOffers offers;
  std::unique_ptr<WaylandIdle> wayland;
  std::unique_ptr<SessionBus> bus;
  std::unique_ptr<XIdle> x;
  {
    // The libraries' own waits on the compositor, the bus and the X server cannot be bounded
    // from outside: a session that does not answer ends the probes with one line.
    const AnswerWatch watch("the desktop session did not answer within " + std::to_string(ANSWER_LIMIT.count()) +
                            " s while its idle time was looked for");
    wayland = WaylandIdle::connect(offers);
    bus = SessionBus::connect();
    offers.mutter_idle = bus && bus->has_owner("org.gnome.Mutter.IdleMonitor");
    if (!wayland) x = connect_x_idle(offers, bus.get());
  }

  const IdleChoice choice = choose_idle_source(offers, limit_ms);
  if (!choice.source) throw Failure(choice.line);
  SessionLock lock(offers);
  RideProcess ride(own_program(), ride_args);
  say(choice.line);
  switch (*choice.source) {
    case IdleSource::ExtIdleNotifier:
    case IdleSource::KdeIdle: wayland->watch(*choice.source, limit_ms, waiter, ride); break;
    case IdleSource::MutterIdleMonitor: watch_mutter_idle(*bus, limit_ms, waiter, ride); break;
    case IdleSource::XScreenSaver: watch_x_idle(*x, limit_ms, waiter, ride); break;
  }
  return 0;
}

}  // namespace gladewend
