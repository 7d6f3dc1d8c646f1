#include "video_drivers.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <optional>
#include <string>

namespace gladewend {
namespace {

// Runs keep_sdl_off_wayland with SDL_VIDEODRIVER as given (none: unset) and no hint set by
// code; returns the driver list SDL is then left with, none when nothing was chosen. The
// variable the test program runs with is put back after.
std::optional<std::string> drivers_after(const char* user_choice) {
  const char* before = std::getenv("SDL_VIDEODRIVER");
  const std::optional<std::string> saved = before ? std::optional<std::string>(before) : std::nullopt;
  if (user_choice) setenv("SDL_VIDEODRIVER", user_choice, 1);
  else unsetenv("SDL_VIDEODRIVER");
  SDL_ResetHint(SDL_HINT_VIDEODRIVER);
  keep_sdl_off_wayland();
  const char* hint = SDL_GetHint(SDL_HINT_VIDEODRIVER);
  const std::optional<std::string> result = hint ? std::optional<std::string>(hint) : std::nullopt;
  if (saved) setenv("SDL_VIDEODRIVER", saved->c_str(), 1);
  else unsetenv("SDL_VIDEODRIVER");
  SDL_ResetHint(SDL_HINT_VIDEODRIVER);
  return result;
}

TEST(KeepSdlOffWayland, LeavesOutOnlyWaylandWhenTheUserChoseNothing) {
  const auto drivers = drivers_after(nullptr);
  ASSERT_TRUE(drivers);
  EXPECT_EQ(("," + *drivers + ",").find(",wayland,"), std::string::npos) << *drivers;
  for (int i = 0; i < SDL_GetNumVideoDrivers(); ++i) {
    const std::string name = SDL_GetVideoDriver(i);
    if (name == "wayland") continue;
    EXPECT_NE(("," + *drivers + ",").find("," + name + ","), std::string::npos) << name;
  }
}

TEST(KeepSdlOffWayland, KeepsTheUsersChoice) {
  for (const char* choice : {"wayland", "x11", "x11,wayland"}) EXPECT_EQ(drivers_after(choice), choice);
}

}  // namespace
}  // namespace gladewend
