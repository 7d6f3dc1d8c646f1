/*
 * Checks how an X display string, and the three values Wayland clients are configured by, turn
 * into socket addresses or a refusal. x_address takes one string and wayland_address takes three
 * pointers that may be null; both get their input as arguments, so the tests never touch the
 * environment. Each function has a table of cases holding the expected result and a parameterized
 * test that compares it field by field. A separate test covers a path too long for a socket, since
 * its input has to be built.
 */
#include "display_address.h"

#include <gtest/gtest.h>

#include <ostream>

namespace gladewend {
namespace {

// A string of one NUL character. It needs the count constructor, because a string made from the
// literal "\0" would end at the NUL and be empty. On Linux a leading NUL in a Unix socket name
// selects the abstract namespace.
const std::string ABSTRACT(1, '\0');

// number and tries are compared only when valid is true, so refused rows leave them as 0 and an
// empty list.
struct XCase {
  const char* display;
  bool valid;
  int number;
  std::vector<SocketAddress> tries;
};

// gtest finds this by argument-dependent lookup, so it has to stay in the same namespace as XCase.
void PrintTo(const XCase& c, std::ostream* os) { *os << "DISPLAY=" << c.display; }

class XDisplayName : public ::testing::TestWithParam<XCase> {};

TEST_P(XDisplayName, GivesThePlacesXlibTries) {
  const XCase& c = GetParam();
  const XAddress x = x_address(c.display);
  EXPECT_EQ(x.shown, c.display);
  // An assertion rather than an expectation, because the fields below mean something only when
  // both sides agree that the name is valid.
  ASSERT_EQ(x.valid, c.valid);
  if (!c.valid) return;
  EXPECT_EQ(x.display, c.number);
  // The loop indexes both lists by the expected size, so a shorter result must stop the test here
  // or it would read past the end.
  ASSERT_EQ(x.tries.size(), c.tries.size());
  for (std::size_t i = 0; i < c.tries.size(); ++i) {
    EXPECT_EQ(x.tries[i].path, c.tries[i].path) << i;
    EXPECT_EQ(x.tries[i].host, c.tries[i].host) << i;
    EXPECT_EQ(x.tries[i].port, c.tries[i].port) << i;
  }
}

// The order is part of the expectation, since tries are compared by index: the abstract name
// first, then the file of the same name.
std::vector<SocketAddress> local(const std::string& n) {
  return {{ABSTRACT + "/tmp/.X11-unix/X" + n, "", 0}, {"/tmp/.X11-unix/X" + n, "", 0}};
}
std::vector<SocketAddress> tcp(const std::string& host, int port) { return {{"", host, port}}; }

// A TCP port is 6000 plus the display number, so display 10 gives 6010 and 59535 gives 65535, the
// highest port there is. 59536 is refused even for a local name that uses no port. A screen suffix
// such as the .1 in :5.1 changes neither the number nor the paths.
INSTANTIATE_TEST_SUITE_P(
    Table, XDisplayName,
    ::testing::Values(XCase{":0", true, 0, local("0")}, XCase{":5.1", true, 5, local("5")},
                      XCase{"unix:3", true, 3, local("3")}, XCase{"unix/:7", true, 7, local("7")},
                      XCase{"localhost:10.0", true, 10, tcp("localhost", 6010)},  // ssh's forwarding
                      XCase{"tcp/:2", true, 2, tcp("localhost", 6002)},
                      XCase{"[::1]:1", true, 1, tcp("::1", 6001)},
                      XCase{"host.example:0", true, 0, tcp("host.example", 6000)},
                      XCase{":59535", true, 59535, local("59535")},  // the last one with a TCP port
                      XCase{":59536", false, 0, {}}, XCase{"", false, 0, {}}, XCase{"foo", false, 0, {}},
                      XCase{":", false, 0, {}}, XCase{":x", false, 0, {}}, XCase{":1.", false, 0, {}},
                      XCase{":1.x", false, 0, {}}, XCase{":-1", false, 0, {}},
                      XCase{"decnet/:0", false, 0, {}}, XCase{"unix/host:0", false, 0, {}}));

// A null pointer stands for an unset variable. In the table at most one of path and problem is
// non-empty, and both are empty when a socket is inherited.
struct WaylandCase {
  const char* socket;   // WAYLAND_SOCKET
  const char* display;  // WAYLAND_DISPLAY
  const char* runtime;  // XDG_RUNTIME_DIR
  int inherited;        // -1: none
  const char* path;
  const char* problem;
  const char* shown;
};

// Streaming a null const char* is undefined behaviour, so null gets a word of its own; an empty
// value prints as nothing and stays distinguishable.
const char* shown(const char* value) { return value ? value : "(unset)"; }

void PrintTo(const WaylandCase& c, std::ostream* os) {
  *os << "WAYLAND_SOCKET=" << shown(c.socket) << " WAYLAND_DISPLAY=" << shown(c.display)
      << " XDG_RUNTIME_DIR=" << shown(c.runtime);
}

class WaylandSocket : public ::testing::TestWithParam<WaylandCase> {};

TEST_P(WaylandSocket, AsTheWaylandLibraryFindsIt) {
  const WaylandCase& c = GetParam();
  const WaylandAddress w = wayland_address(c.socket, c.display, c.runtime);
  EXPECT_EQ(w.inherited.value_or(-1), c.inherited);
  EXPECT_EQ(w.path, c.path);
  EXPECT_EQ(w.problem, c.problem);
  EXPECT_EQ(w.shown, c.shown);
}

// A relative display name is joined to the runtime directory, which must then be set and absolute.
// The description in shown is expected in failing rows too.
INSTANTIATE_TEST_SUITE_P(
    Table, WaylandSocket,
    ::testing::Values(
        WaylandCase{nullptr, "wayland-1", "/run/user/1000", -1, "/run/user/1000/wayland-1", "",
                    "the Wayland compositor 'wayland-1'"},
        WaylandCase{nullptr, nullptr, "/run/user/1000", -1, "/run/user/1000/wayland-0", "",
                    "the Wayland compositor 'wayland-0'"},
        WaylandCase{"", "", "/run/user/1000", -1, "/run/user/1000/wayland-0", "",  // empty counts as unset
                    "the Wayland compositor 'wayland-0'"},
        WaylandCase{nullptr, "/tmp/w/socket", nullptr, -1, "/tmp/w/socket", "",  // absolute: as it is
                    "the Wayland compositor '/tmp/w/socket'"},
        WaylandCase{"7", "wayland-1", "/run/user/1000", 7, "", "",  // the handed-over socket first
                    "the Wayland compositor on WAYLAND_SOCKET 7"},
        WaylandCase{"x7", nullptr, nullptr, -1, "", "WAYLAND_SOCKET 'x7' is not a descriptor number",
                    "the Wayland compositor on WAYLAND_SOCKET x7"},
        WaylandCase{"-1", nullptr, nullptr, -1, "", "WAYLAND_SOCKET '-1' is not a descriptor number",
                    "the Wayland compositor on WAYLAND_SOCKET -1"},
        WaylandCase{nullptr, "wayland-1", nullptr, -1, "",
                    "the Wayland compositor 'wayland-1' cannot be found: XDG_RUNTIME_DIR, the folder of its socket, "
                    "is not set",
                    "the Wayland compositor 'wayland-1'"},
        WaylandCase{nullptr, "wayland-1", "run", -1, "",
                    "the Wayland compositor 'wayland-1' cannot be found: XDG_RUNTIME_DIR, the folder of its socket, "
                    "is not an absolute path",
                    "the Wayland compositor 'wayland-1'"}));

// The path would be 1 + 120 + 10 = 131 characters, while sun_path on Linux holds 108 bytes. The
// result is an empty path, with the full one quoted in the problem.
TEST(WaylandSocket, PathTooLongForASocket) {
  const std::string dir = "/" + std::string(120, 'd');
  const WaylandAddress w = wayland_address(nullptr, "wayland-1", dir.c_str());
  EXPECT_EQ(w.path, "");
  EXPECT_EQ(w.problem, "the Wayland compositor 'wayland-1' cannot be reached: its socket's path is too long (" +
                           dir + "/wayland-1)");
}

}  // namespace
}  // namespace gladewend
