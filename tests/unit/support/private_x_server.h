#pragma once
// An X server of a test program's own, for the tests that talk to one.
#include <gtest/gtest.h>
#include <signal.h>
#include <stdlib.h>
#include <sys/wait.h>
#include <unistd.h>

#include <string>

namespace gladewend::testing {

// An X server of the test program's own: Xvfb on a display number it picks itself and tells
// through a pipe once it accepts connections; never reset, which it would do between two tests
// when their last connection closes, refusing connections meanwhile.
class PrivateXServer {
 public:
  PrivateXServer() {
    int fds[2];
    if (pipe(fds) != 0) return;
    pid_ = fork();
    if (pid_ == 0) {
      close(fds[0]);
      const std::string fd = std::to_string(fds[1]);
      execlp("Xvfb", "Xvfb", "-displayfd", fd.c_str(), "-nolisten", "tcp", "-noreset", "-screen", "0", "64x64x24",
             static_cast<char*>(nullptr));
      _exit(127);
    }
    close(fds[1]);
    char c;
    std::string number;
    while (read(fds[0], &c, 1) == 1 && c != '\n') number += c;
    close(fds[0]);
    if (!number.empty()) name_ = ":" + number;
  }
  ~PrivateXServer() {
    if (pid_ <= 0) return;
    kill(pid_, SIGTERM);
    waitpid(pid_, nullptr, 0);
  }
  PrivateXServer(const PrivateXServer&) = delete;
  PrivateXServer& operator=(const PrivateXServer&) = delete;

  const std::string& name() const { return name_; }  // empty when it did not start

 private:
  pid_t pid_ = -1;
  std::string name_;
};

// A test that finds that server in DISPLAY, as the program finds its own; skipped where Xvfb
// does not start.
class OnPrivateXServer : public ::testing::Test {
 protected:
  void SetUp() override {
    if (server_.name().empty()) GTEST_SKIP() << "Xvfb did not start";
    setenv("DISPLAY", server_.name().c_str(), 1);
  }
  void TearDown() override { unsetenv("DISPLAY"); }
  const std::string& display() const { return server_.name(); }

 private:
  PrivateXServer server_;
};

}  // namespace gladewend::testing
