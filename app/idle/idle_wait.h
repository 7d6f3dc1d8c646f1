#pragma once
// The idle mode's one wait: for the idle source's descriptor, the end of the running ride, a
// stop signal (SIGTERM, SIGINT, SIGHUP) or a deadline. The stop signals are blocked and read
// from a descriptor, so none is missed between two waits.
#include <cstdint>
#include <functional>
#include <optional>

#include "idle_clock.h"
#include "ride_process.h"

namespace gladewend {

enum class Woken { Stop, RideEnded, Source, Timeout };

class IdleWait {
 public:
  IdleWait();
  ~IdleWait();
  IdleWait(const IdleWait&) = delete;
  IdleWait& operator=(const IdleWait&) = delete;

  // `source_fd` may be -1; `timeout_ms` -1 waits without a deadline. The first of these in this
  // order: a stop signal, the ride's end, the source readable, the deadline.
  Woken wait(int source_fd, int timeout_ms, const RideProcess& ride);

 private:
  int signal_fd_;
};

// What the session answers when asked: its idle time in milliseconds, and whether something
// inhibits the screen saver now (asked only once the idle time has reached the limit).
struct IdleAnswer {
  std::uint64_t idle_ms;
  bool inhibited;
};

// The loop of a source that is asked for its idle time (X11, GNOME): asks when `clock` says,
// starts rides, reads the source's descriptor with `drain` when it is readable. Returns when a
// stop signal arrives, or when `drain` or `ask` answer that the session has ended (false,
// nullopt), after ending a running ride.
void watch_by_asking(IdleWait& waiter, RideProcess& ride, IdleClock& clock, int fd,
                     const std::function<bool()>& drain,
                     const std::function<std::optional<IdleAnswer>(std::uint64_t limit_ms)>& ask,
                     std::uint32_t limit_ms);

}  // namespace gladewend
