#pragma once
// The idle mode's look at the session (the compositor's globals, the X server's extensions and
// windows) goes through libraries that wait for their answers and cannot be bounded or
// interrupted from outside. Beside them, a thread of its own serves what the one wait serves
// later: a stop signal ends the process at once with status 0 (no ride runs yet), and past the
// answer limit it ends with one line and status 1.
#include <string>
#include <thread>

#include "idle_wait.h"

namespace gladewend {

class ProbeWatch {
 public:
  ProbeWatch(const IdleWait& waiter, std::string line);
  ~ProbeWatch();
  ProbeWatch(const ProbeWatch&) = delete;
  ProbeWatch& operator=(const ProbeWatch&) = delete;

 private:
  void watch(int signal_fd);
  std::string line_;
  int wake_[2] = {-1, -1};  // a pipe: written when the probes are done
  std::thread thread_;
};

}  // namespace gladewend
