#pragma once
// The ride the idle mode starts: this very program, run as the plain full-screen saver in a
// process of its own, so that every ride starts afresh and gives back all it took when it ends.
// At most one runs at a time.
#include <sys/types.h>

#include <chrono>
#include <string>
#include <vector>

namespace gladewend {

class RideProcess {
 public:
  // `program`: the path of our own executable; `args`: the arguments after its name.
  RideProcess(std::string program, std::vector<std::string> args)
      : program_(std::move(program)), args_(std::move(args)) {}
  ~RideProcess() { stop(); }
  RideProcess(const RideProcess&) = delete;
  RideProcess& operator=(const RideProcess&) = delete;

  bool running() const { return pid_ > 0; }
  // When the running ride started.
  std::chrono::steady_clock::time_point started() const { return started_; }
  // Readable once the running ride has ended; -1 while none runs.
  int exit_fd() const { return exit_fd_; }
  // Starts a ride where none runs. A Failure when the program cannot be started.
  void start();
  // Collects a ride that has ended (its own messages went to our standard error).
  void reap();
  // Ends a running ride with SIGTERM, as a daemon ends its hack, and waits for it.
  void stop();

 private:
  std::string program_;
  std::vector<std::string> args_;
  pid_t pid_ = 0;
  int exit_fd_ = -1;  // a pidfd of the ride
  std::chrono::steady_clock::time_point started_{};
};

// The path of the running program's own file (it finds its painting beside itself).
std::string own_program();

}  // namespace gladewend
