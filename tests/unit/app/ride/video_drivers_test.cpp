/*
 * Checks the decision, made from three environment values alone, whether a Wayland socket could be
 * located. The values are passed as arguments, with null for an unset variable, and each table row
 * pairs them with the expected answer.
 */
#include "video_drivers.h"

#include <gtest/gtest.h>

#include <ostream>

namespace gladewend {
namespace {

struct WaylandCase {
  const char* socket;
  const char* runtime_dir;
  const char* display;
  bool reachable;
};

// Guards the stream against null, which is undefined behaviour to print as a const char*.
const char* shown(const char* value) { return value ? value : "(unset)"; }

void PrintTo(const WaylandCase& c, std::ostream* os) {
  *os << "WAYLAND_SOCKET=" << shown(c.socket) << " XDG_RUNTIME_DIR=" << shown(c.runtime_dir)
      << " WAYLAND_DISPLAY=" << shown(c.display);
}

class WaylandReach : public ::testing::TestWithParam<WaylandCase> {};

TEST_P(WaylandReach, OnlyWhereTheLibraryCouldFindASocket) {
  const WaylandCase& c = GetParam();
  EXPECT_EQ(wayland_reachable(c.socket, c.runtime_dir, c.display), c.reachable);
}

// A handed-over socket is enough without the other two values, and so is an absolute display path.
// A bare name needs the runtime directory, while the directory alone suffices.
INSTANTIATE_TEST_SUITE_P(
    Table, WaylandReach,
    ::testing::Values(WaylandCase{nullptr, nullptr, nullptr, false},             // a bare console or SSH
                      WaylandCase{"", "", "", false},                            // empty counts as unset
                      WaylandCase{nullptr, nullptr, "wayland-0", false},         // named, but no directory
                      WaylandCase{nullptr, nullptr, "/run/user/1000/wayland-0", true},
                      WaylandCase{nullptr, "/run/user/1000", nullptr, true},     // the default socket there
                      WaylandCase{nullptr, "/run/user/1000", "wayland-1", true},
                      WaylandCase{"5", nullptr, nullptr, true}));                // handed over by a parent

}  // namespace
}  // namespace gladewend
