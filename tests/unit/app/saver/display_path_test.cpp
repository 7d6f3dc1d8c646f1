#include "display_path.h"

#include <gtest/gtest.h>

#include <ostream>

namespace gladewend {
namespace {

struct PathCase {
  const char* driver;   // SDL_VIDEODRIVER
  const char* display;  // WAYLAND_DISPLAY
  const char* socket;   // WAYLAND_SOCKET
  bool reachable;       // what connecting would find
  DisplayPath path;
  bool asks;            // whether connecting is tried at all
};

const char* shown(const char* value) { return value ? value : "(unset)"; }

void PrintTo(const PathCase& c, std::ostream* os) {
  *os << "SDL_VIDEODRIVER=" << shown(c.driver) << " WAYLAND_DISPLAY=" << shown(c.display)
      << " WAYLAND_SOCKET=" << shown(c.socket) << (c.reachable ? " (reachable)" : " (unreachable)");
}

class ChoosePath : public ::testing::TestWithParam<PathCase> {};

TEST_P(ChoosePath, FromTheEnvironment) {
  const PathCase& c = GetParam();
  int asked = 0;
  const DisplayPath path = choose_display_path(c.driver, c.display, c.socket, [&] {
    ++asked;
    return c.reachable;
  });
  EXPECT_EQ(path, c.path);
  EXPECT_EQ(asked, c.asks ? 1 : 0);
}

constexpr auto W = DisplayPath::Wayland;
constexpr auto S = DisplayPath::Sdl;

INSTANTIATE_TEST_SUITE_P(
    Table, ChoosePath,
    ::testing::Values(
        // No choice made by the user: a named compositor that answers wins, DISPLAY or not.
        PathCase{nullptr, "wayland-1", nullptr, true, W, true},
        PathCase{nullptr, "wayland-1", nullptr, false, S, true},  // stale variable: X11 (Xwayland or not)
        PathCase{nullptr, nullptr, nullptr, true, S, false},      // a plain X session or a console
        PathCase{"", "", "", true, S, false},                     // empty counts as unset
        PathCase{nullptr, nullptr, "7", true, W, true},           // a socket handed over by the parent
        PathCase{"", "/run/user/1000/wayland-0", nullptr, true, W, true},
        // The user's driver keeps its meaning.
        PathCase{"x11", "wayland-1", nullptr, true, S, false},
        PathCase{"X11", "wayland-1", nullptr, true, S, false},
        PathCase{"dummy", "wayland-1", nullptr, true, S, false},
        PathCase{"x11,wayland", "wayland-1", nullptr, true, S, false},
        PathCase{"wayland", "wayland-1", nullptr, true, W, false},
        PathCase{"Wayland", nullptr, nullptr, false, W, false},  // ours says why it cannot connect
        PathCase{"wayland,", "wayland-1", nullptr, false, W, false},
        PathCase{"wayland,x11", "wayland-1", nullptr, true, W, true},
        PathCase{"wayland,x11", "wayland-1", nullptr, false, S, true}));

}  // namespace
}  // namespace gladewend
