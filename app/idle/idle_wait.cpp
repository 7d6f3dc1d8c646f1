#include "idle_wait.h"

#include <poll.h>
#include <sys/signalfd.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <cstring>

#include "failure.h"
#include "stop_signals.h"

namespace gladewend {

IdleWait::IdleWait() {
  const sigset_t set = stop_signal_set();
  sigprocmask(SIG_BLOCK, &set, nullptr);
  signal_fd_ = signalfd(-1, &set, SFD_CLOEXEC | SFD_NONBLOCK);
  if (signal_fd_ < 0) throw Failure(std::string("cannot watch for stop signals: ") + std::strerror(errno));
}

IdleWait::~IdleWait() {
  close(signal_fd_);
  const sigset_t set = stop_signal_set();
  sigprocmask(SIG_UNBLOCK, &set, nullptr);
}

// Taken from the queue: a signal left pending would strike when the mask is lifted.
void IdleWait::take_signals() {
  signalfd_siginfo info;
  while (read(signal_fd_, &info, sizeof info) == static_cast<ssize_t>(sizeof info)) {
  }
}

bool IdleWait::stop_pending() {
  pollfd stop{signal_fd_, POLLIN, 0};
  if (poll(&stop, 1, 0) <= 0) return false;
  take_signals();
  return true;
}

Woken IdleWait::wait(std::span<pollfd> sources, int timeout_ms, const RideProcess* ride) {
  // Room for the signals, the ride and the few sources of one session.
  constexpr std::size_t MAX_SOURCES = 6;
  if (sources.size() > MAX_SOURCES) throw Failure("too many sources to wait for");
  pollfd fds[MAX_SOURCES + 2] = {{signal_fd_, POLLIN, 0}, {ride ? ride->exit_fd() : -1, POLLIN, 0}};
  for (std::size_t i = 0; i < sources.size(); ++i) fds[i + 2] = {sources[i].fd, sources[i].events, 0};
  const nfds_t count = static_cast<nfds_t>(sources.size() + 2);
  int ready;
  while ((ready = poll(fds, count, timeout_ms)) < 0 && errno == EINTR) {
  }
  if (ready < 0) throw Failure(std::string("cannot wait for the idle time: ") + std::strerror(errno));
  if (fds[0].revents) {
    take_signals();
    return Woken::Stop;
  }
  if (fds[1].revents) return Woken::RideEnded;
  bool any = false;
  for (std::size_t i = 0; i < sources.size(); ++i) {
    sources[i].revents = fds[i + 2].revents;
    any = any || sources[i].revents;
  }
  return any ? Woken::Source : Woken::Timeout;
}

}  // namespace gladewend
