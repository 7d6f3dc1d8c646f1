/*
 * Waits with one poll on the stop signals, the ride's end and a source, and builds on it the loop
 * that starts rides. The loop sleeps until its deadline, asks how long the session has been idle,
 * and lets the clock's verdict decide whether a ride starts and when to ask next.
 */
#include "idle_wait.h"

#include <poll.h>
#include <sys/signalfd.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstring>

#include "failure.h"
#include "stop_signals.h"

namespace gladewend {

IdleWait::IdleWait() {
  const sigset_t set = stop_signal_set();
  // Blocked before the descriptor is made: an unblocked signal would take its usual action instead
  // of queueing for it.
  sigprocmask(SIG_BLOCK, &set, nullptr);
  signal_fd_ = signalfd(-1, &set, SFD_CLOEXEC | SFD_NONBLOCK);
  if (signal_fd_ < 0) throw Failure(std::string("cannot watch for stop signals: ") + std::strerror(errno));
}

IdleWait::~IdleWait() {
  close(signal_fd_);
  const sigset_t set = stop_signal_set();
  sigprocmask(SIG_UNBLOCK, &set, nullptr);
}

Woken IdleWait::wait(int source_fd, int timeout_ms, const RideProcess& ride) {
  // With no ride running exit_fd() is -1; poll skips a negative descriptor and leaves its revents
  // 0.
  pollfd fds[3] = {{signal_fd_, POLLIN, 0}, {ride.exit_fd(), POLLIN, 0}, {source_fd, POLLIN, 0}};
  int ready;
  while ((ready = poll(fds, 3, timeout_ms)) < 0 && errno == EINTR) {
  }
  if (ready < 0) throw Failure(std::string("cannot wait for the idle time: ") + std::strerror(errno));
  if (fds[0].revents) {
    // Taken from the queue: a signal left pending would strike when the mask is lifted.
    signalfd_siginfo info;
    while (read(signal_fd_, &info, sizeof info) == static_cast<ssize_t>(sizeof info)) {
    }
    return Woken::Stop;
  }
  if (fds[1].revents) return Woken::RideEnded;
  if (fds[2].revents) return Woken::Source;
  return Woken::Timeout;
}

void watch_by_asking(IdleWait& waiter, RideProcess& ride, IdleClock& clock, int fd,
                     const std::function<bool()>& drain,
                     const std::function<std::optional<IdleAnswer>(std::uint64_t)>& ask,
                     std::uint32_t limit_ms) {
  using Clock = std::chrono::steady_clock;
  auto due = Clock::now();
  for (;;) {
    // Rounded up, so that 0.4 ms left waits 1 ms and does not ask before the deadline.
    const auto left = std::chrono::ceil<std::chrono::milliseconds>(due - Clock::now()).count();
    const Woken woken = waiter.wait(fd, left > 0 ? static_cast<int>(left) : 0, ride);
    if (woken == Woken::Stop) break;
    if (woken == Woken::RideEnded) {
      // Closes the ended ride's descriptor, which would otherwise stay readable and wake the next
      // wait at once.
      ride.reap();
      due = Clock::now();  // a ride ended by input: the idle time starts again from there
      continue;
    }
    if (woken == Woken::Source) {
      if (!drain()) break;
      // The deadline is kept, so a busy source does not put off the next question.
      continue;
    }
    const std::optional<IdleAnswer> answer = ask(limit_ms);
    if (!answer) break;
    const IdleVerdict verdict = clock.look(answer->idle_ms, ride.running(), answer->inhibited);
    if (verdict.start) ride.start();
    due = Clock::now() + std::chrono::milliseconds(verdict.wait_ms);
  }
  ride.stop();
}

}  // namespace gladewend
