#include "ride_process.h"

#include <poll.h>
#include <spawn.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <cstring>
#include <filesystem>

#include "failure.h"

extern char** environ;

namespace gladewend {

namespace {

// How long a ride may take to end after SIGTERM before it is killed, in milliseconds. A ride
// ends within a frame; this only bounds a ride that hangs.
constexpr int STOP_GRACE_MS = 3000;

}  // namespace

void RideProcess::start() {
  if (running()) return;
  posix_spawnattr_t attr;
  posix_spawnattr_init(&attr);
  // The idle mode blocks its stop signals to read them from a descriptor; the ride gets its
  // own way with them (SIGTERM ends it quietly).
  sigset_t none;
  sigemptyset(&none);
  posix_spawnattr_setsigmask(&attr, &none);
  posix_spawnattr_setflags(&attr, POSIX_SPAWN_SETSIGMASK);
  char name[] = "gladewend";
  std::vector<char*> argv{name};
  for (std::string& a : args_) argv.push_back(a.data());
  argv.push_back(nullptr);
  pid_t pid = 0;
  const int error = posix_spawn(&pid, program_.c_str(), nullptr, &attr, argv.data(), environ);
  posix_spawnattr_destroy(&attr);
  if (error != 0) throw Failure("cannot start the ride " + program_ + ": " + std::strerror(error));
  pid_ = pid;
  started_ = std::chrono::steady_clock::now();
  exit_fd_ = static_cast<int>(syscall(SYS_pidfd_open, pid, 0));
  if (exit_fd_ < 0) {
    const int e = errno;
    stop();
    throw Failure(std::string("cannot watch the ride's process: ") + std::strerror(e));
  }
}

void RideProcess::reap() {
  if (!running()) return;
  int status = 0;
  if (waitpid(pid_, &status, WNOHANG) == 0) return;  // not ended yet
  close(exit_fd_);
  exit_fd_ = -1;
  pid_ = 0;
}

void RideProcess::stop() {
  if (!running()) return;
  kill(pid_, SIGTERM);
  if (exit_fd_ >= 0) {
    pollfd ended{exit_fd_, POLLIN, 0};
    if (poll(&ended, 1, STOP_GRACE_MS) == 0) kill(pid_, SIGKILL);
    close(exit_fd_);
    exit_fd_ = -1;
  }
  int status = 0;
  while (waitpid(pid_, &status, 0) < 0 && errno == EINTR) {
  }
  pid_ = 0;
}

std::string own_program() {
  std::error_code error;
  const auto path = std::filesystem::read_symlink("/proc/self/exe", error);
  if (error) throw Failure("cannot find the program's own file (/proc/self/exe): " + error.message());
  return path.string();
}

}  // namespace gladewend
