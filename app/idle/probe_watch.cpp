/*
 * Runs a thread that polls a wake pipe and the stop signals' descriptor until the answer deadline.
 * The destructor's byte in the pipe ends the thread quietly; a signal or the deadline ends the
 * whole process.
 */
#include "probe_watch.h"

#include <fcntl.h>
#include <poll.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstring>

#include "answer_limit.h"
#include "failure.h"
#include "one_line.h"

namespace gladewend {

ProbeWatch::ProbeWatch(const IdleWait& waiter, std::string line) : line_(one_line(line) + "\n") {
  if (pipe2(wake_, O_CLOEXEC) != 0) throw Failure(std::string("cannot watch the session's answers: ") + std::strerror(errno));
  thread_ = std::thread([this, fd = waiter.signal_fd()] { watch(fd); });
}

ProbeWatch::~ProbeWatch() {
  if (write(wake_[1], "x", 1) < 0) {
  }
  // Joined before the pipe is closed, since the thread may still be polling its read end.
  thread_.join();
  close(wake_[0]);
  close(wake_[1]);
}

void ProbeWatch::watch(int signal_fd) {
  const auto deadline = answer_deadline();
  for (;;) {
    const auto left = std::chrono::ceil<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now()).count();
    pollfd fds[2] = {{wake_[0], POLLIN, 0}, {signal_fd, POLLIN, 0}};
    // With no time left poll is skipped and both revents stay 0, which leads to the line and
    // status 1.
    const int ready = left > 0 ? poll(fds, 2, static_cast<int>(left)) : 0;
    if (ready < 0 && errno == EINTR) continue;
    if (fds[0].revents) return;  // the probes are done
    // Whatever the waiting thread holds (a library's lock), nothing but a write and the end.
    if (fds[1].revents) _exit(0);
    if (write(2, line_.data(), line_.size()) < 0) {
    }
    _exit(1);
  }
}

}  // namespace gladewend
