/*
 * Checks the name of the lock file that belongs to a session's display. Two spellings of one
 * server must give the same name and different servers different names, and a name must be usable
 * as a single file name. The bus address is the same on both sides, so only the display can make a
 * difference.
 */
#include "lock_name.h"

#include <gtest/gtest.h>

#include "named_cases.h"

namespace gladewend {
namespace {

using Opt = std::optional<std::string>;

// Two ways a session may name its display: the same lock when they name one server.
struct SameCase {
  const char* name;
  Opt wayland_a, x_a;
  Opt wayland_b, x_b;
  bool same;
};
NAMED_TABLE(LockName, SameCase);

TEST_P(LockName, IsOneForEachServerWhateverItsSpelling) {
  const SameCase& c = GetParam();
  const std::string a = session_lock_name(c.wayland_a, c.x_a, "unix:path=/run/user/1000/bus");
  const std::string b = session_lock_name(c.wayland_b, c.x_b, "unix:path=/run/user/1000/bus");
  EXPECT_EQ(a == b, c.same) << a << " / " << b;
  for (const std::string& n : {a, b}) {
    // A slash would turn the name into a path, and 255 bytes is the usual limit for one file name
    // on Linux.
    EXPECT_EQ(n.find('/'), std::string::npos) << n;
    EXPECT_LE(n.size(), 255u) << n;
    EXPECT_EQ(n.rfind("gladewend-idle-", 0), 0u) << n;
  }
}

const Opt NONE;
// The screen number is dropped and host names ignore case, so Box:5 equals box:5.0. A Wayland
// socket decides alone when given, whatever the X display. The two long paths differ only in their
// last character, so cutting them to length would not keep them apart.
NAMED_CASES(
    LockName, SameCase,
    {"x_screen_given", NONE, ":5", NONE, ":5.0", true},
    {"x_unix_host", NONE, ":5", NONE, "unix:5", true},
    {"x_unix_protocol", NONE, ":5.1", NONE, "unix/:5", true},
    {"x_other_number", NONE, ":5", NONE, ":50", false},
    {"x_tcp_localhost_may_be_a_forwarding", NONE, ":5", NONE, "localhost:5", false},
    {"x_host_case", NONE, "Box:5", NONE, "box:5.0", true},
    {"x_hosts_apart", NONE, "a:5", NONE, "b:5", false},
    {"x_bad_names_apart", NONE, "five", NONE, "six", false},
    {"wayland_same_socket", Opt("/run/user/1000/wayland-1"), NONE, Opt("/run/user/1000/wayland-1"), ":0", true},
    {"wayland_other_socket", Opt("/run/user/1000/wayland-1"), NONE, Opt("/run/user/1000/wayland-2"), NONE, false},
    {"wayland_before_x", Opt("/run/user/1000/wayland-0"), ":0", NONE, ":0", false},
    {"slash_not_underscore", Opt("/run/a_b"), NONE, Opt("/run/a/b"), NONE, false},
    {"long_paths_apart", Opt("/" + std::string(300, 'a') + "1"), NONE, Opt("/" + std::string(300, 'a') + "2"), NONE,
     false});

// A slash becomes %2F, which keeps /run/a/b distinct from /run/a_b.
TEST(LockName, KeepsReadableNames) {
  EXPECT_EQ(session_lock_name(std::nullopt, ":0", ""), "gladewend-idle-x-0.lock");
  EXPECT_EQ(session_lock_name(std::nullopt, "example.org:10.0", ""), "gladewend-idle-x-example.org-10.lock");
  EXPECT_EQ(session_lock_name("/run/user/1000/wayland-1", std::nullopt, ""),
            "gladewend-idle-wayland-%2Frun%2Fuser%2F1000%2Fwayland-1.lock");
}

}  // namespace
}  // namespace gladewend
