#pragma once
// The idle mode's one wait: for its sources' descriptors (the compositor, the X server, the
// session bus), the end of the running ride, a stop signal (SIGTERM, SIGINT, SIGHUP) or a
// deadline. The stop signals are blocked and read from a descriptor, so none is missed between
// two waits, and every other wait of the idle mode is one of these: a stop signal is never kept
// waiting by a source that does not answer.
#include <poll.h>

#include <span>

#include "ride_process.h"

namespace gladewend {

enum class Woken { Stop, RideEnded, Source, Timeout };

class IdleWait {
 public:
  IdleWait();
  ~IdleWait();
  IdleWait(const IdleWait&) = delete;
  IdleWait& operator=(const IdleWait&) = delete;

  // `timeout_ms` -1 waits without a deadline; `ride` may be null. The first of these in this
  // order: a stop signal, the ride's end, a source ready (its `revents` set), the deadline.
  Woken wait(std::span<pollfd> sources, int timeout_ms, const RideProcess* ride);
  // Whether a stop signal has arrived, without waiting.
  bool stop_pending();
  // Readable when a stop signal has arrived, for a watch on another thread (probe_watch.h).
  int signal_fd() const { return signal_fd_; }

 private:
  void take_signals();
  int signal_fd_;
};

}  // namespace gladewend
