#include "x_error_trap.h"

#include <gtest/gtest.h>
// After GoogleTest, whose own None its macro None would break.
#include <X11/Xlib.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <functional>
#include <string>

#include "x_connection.h"

namespace gladewend {
namespace {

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

// The handler in place before any trap: counts what reaches it.
int reached_before = 0;
int handler_before(Display*, XErrorEvent*) {
  ++reached_before;
  return 0;
}

constexpr Window NO_WINDOW = 0x1FFFFF00;  // an id no client of the fresh server was given

struct Provoked {
  const char* what;
  std::function<void(Display*)> request;
  int code;  // what the trap records
};

void PrintTo(const Provoked& p, std::ostream* os) { *os << p.what; }

class XErrorTrapTest : public ::testing::TestWithParam<Provoked> {
 protected:
  static void SetUpTestSuite() { server = new PrivateXServer; }
  static void TearDownTestSuite() { delete server; }
  void SetUp() override {
    if (server->name().empty()) GTEST_SKIP() << "Xvfb did not start";
    x.reset(XOpenDisplay(server->name().c_str()));
    other.reset(XOpenDisplay(server->name().c_str()));
    ASSERT_TRUE(x && other);
    reached_before = 0;
    XSetErrorHandler(handler_before);
  }
  static PrivateXServer* server;
  XConnection x, other;
};
PrivateXServer* XErrorTrapTest::server = nullptr;

TEST_P(XErrorTrapTest, RecordsTheErrorThenPutsThePreviousHandlerBack) {
  {
    XErrorTrap trap(x.get());
    GetParam().request(x.get());
    EXPECT_EQ(trap.take(), GetParam().code);
    EXPECT_EQ(trap.take(), Success);  // taken once
  }
  EXPECT_EQ(reached_before, 0);
  EXPECT_EQ(XSetErrorHandler(handler_before), handler_before);
}

TEST_P(XErrorTrapTest, NestedTrapsEachKeepTheirOwnConnectionsErrors) {
  {
    XErrorTrap outer(other.get());
    {
      XErrorTrap inner(x.get());
      GetParam().request(other.get());
      GetParam().request(x.get());
      EXPECT_EQ(inner.take(), GetParam().code);
    }
    EXPECT_EQ(outer.take(), GetParam().code);
  }
  EXPECT_EQ(reached_before, 0);
  EXPECT_EQ(XSetErrorHandler(handler_before), handler_before);
}

TEST_P(XErrorTrapTest, AnotherConnectionsErrorsReachThePreviousHandler) {
  {
    XErrorTrap trap(x.get());
    GetParam().request(other.get());
    XSync(other.get(), False);
    EXPECT_EQ(trap.take(), Success);
  }
  EXPECT_EQ(reached_before, GetParam().code == Success ? 0 : 1);
  EXPECT_EQ(XSetErrorHandler(handler_before), handler_before);
}

INSTANTIATE_TEST_SUITE_P(
    Table, XErrorTrapTest,
    ::testing::Values(
        Provoked{"a window that does not exist asked for",
                 [](Display* d) {
                   XWindowAttributes a;
                   XGetWindowAttributes(d, NO_WINDOW, &a);
                 },
                 BadWindow},
        Provoked{"a drawing into a drawable that does not exist",
                 [](Display* d) { XFillRectangle(d, NO_WINDOW, DefaultGC(d, DefaultScreen(d)), 0, 0, 4, 4); },
                 BadDrawable},
        Provoked{"a pixmap that does not exist freed", [](Display* d) { XFreePixmap(d, NO_WINDOW); }, BadPixmap},
        Provoked{"a request that succeeds", [](Display* d) { XNoOp(d); }, Success}));

}  // namespace
}  // namespace gladewend
