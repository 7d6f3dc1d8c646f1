/*
 * Gives SDL a comma-separated list of its drivers without Wayland when the environment shows no
 * way to a compositor.
 */
#include "video_drivers.h"

#include <SDL.h>

#include <cstdlib>
#include <string>

namespace gladewend {

namespace {

bool set(const char* name) {
  const char* value = std::getenv(name);
  return value && *value;
}

// A relative name such as wayland-1 is looked up inside XDG_RUNTIME_DIR, so without that directory
// only an absolute path can work.
bool wayland_reachable() {
  if (set("WAYLAND_SOCKET") || set("XDG_RUNTIME_DIR")) return true;
  const char* display = std::getenv("WAYLAND_DISPLAY");
  return display && display[0] == '/';
}

}  // namespace

void skip_unreachable_wayland() {
  if (SDL_GetHint(SDL_HINT_VIDEODRIVER) || wayland_reachable()) return;
  std::string others;
  for (int i = 0; i < SDL_GetNumVideoDrivers(); ++i) {
    const std::string name = SDL_GetVideoDriver(i);
    if (name == "wayland") continue;
    others += (others.empty() ? "" : ",") + name;
  }
  SDL_SetHint(SDL_HINT_VIDEODRIVER, others.c_str());
}

}  // namespace gladewend
