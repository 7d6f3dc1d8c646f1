/*
 * Provokes X errors on a private server and checks which handler or trap gets them. Every case
 * runs through three tests: one trap on the failing connection, two nested traps on different
 * connections, and a trap that must leave another connection's error alone. After each, the
 * handler that stood before the traps must be back in place.
 */
#include "x_error_trap.h"

#include <gtest/gtest.h>
// After GoogleTest, whose own None its macro None would break.
#include <X11/Xlib.h>
#include <functional>
#include <string>

#include "private_x_server.h"
#include "x_connection.h"

namespace gladewend {
namespace {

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
  // One server serves the whole suite, while SetUp opens two new connections for each test.
  static void SetUpTestSuite() { server = new testing::PrivateXServer; }
  static void TearDownTestSuite() { delete server; }
  void SetUp() override {
    if (server->name().empty()) GTEST_SKIP() << "Xvfb did not start";
    x.reset(XOpenDisplay(server->name().c_str()));
    other.reset(XOpenDisplay(server->name().c_str()));
    ASSERT_TRUE(x && other);
    reached_before = 0;
    // Xlib's default handler ends the process on an error, so an error that passes the trap must
    // meet this one instead.
    XSetErrorHandler(handler_before);
  }
  static testing::PrivateXServer* server;
  XConnection x, other;
};
testing::PrivateXServer* XErrorTrapTest::server = nullptr;

TEST_P(XErrorTrapTest, RecordsTheErrorThenPutsThePreviousHandlerBack) {
  {
    XErrorTrap trap(x.get());
    GetParam().request(x.get());
    // XFreePixmap and XFillRectangle only queue a request and no XSync follows here, so take
    // itself has to wait for the server's answer.
    EXPECT_EQ(trap.take(), GetParam().code);
    EXPECT_EQ(trap.take(), Success);  // taken once
  }
  EXPECT_EQ(reached_before, 0);
  // XSetErrorHandler returns the handler it replaces, which is how the test learns what the trap
  // restored.
  EXPECT_EQ(XSetErrorHandler(handler_before), handler_before);
}

TEST_P(XErrorTrapTest, NestedTrapsEachKeepTheirOwnConnectionsErrors) {
  {
    XErrorTrap outer(other.get());
    {
      XErrorTrap inner(x.get());
      // This error arrives while the inner trap is the newest handler, and must still end up with
      // the outer one.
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
    // Brings the error in while the trap still stands; otherwise it could arrive after the trap is
    // gone and prove nothing.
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
