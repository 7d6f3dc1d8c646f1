/*
 * Narrows SDL's driver hint to the non-Wayland drivers when the environment points to no
 * compositor.
 */
#include "video_drivers.h"

#include <SDL.h>

#include <cstdlib>
#include <string>

namespace gladewend {

namespace {

bool set(const char* value) { return value && *value; }

}  // namespace

bool wayland_reachable(const char* wayland_socket, const char* runtime_dir, const char* wayland_display) {
  // The directory alone suffices: without WAYLAND_DISPLAY the library tries wayland-0 in it.
  return set(wayland_socket) || set(runtime_dir) || (wayland_display && wayland_display[0] == '/');
}

void skip_unreachable_wayland() {
  // SDL_GetHint also reads the environment variable.
  if (SDL_GetHint(SDL_HINT_VIDEODRIVER) ||
      wayland_reachable(std::getenv("WAYLAND_SOCKET"), std::getenv("XDG_RUNTIME_DIR"), std::getenv("WAYLAND_DISPLAY")))
    return;
  std::string others;
  for (int i = 0; i < SDL_GetNumVideoDrivers(); ++i) {
    const std::string name = SDL_GetVideoDriver(i);
    if (name == "wayland") continue;
    // Drivers x11, wayland, dummy give "x11,dummy".
    others += (others.empty() ? "" : ",") + name;
  }
  SDL_SetHint(SDL_HINT_VIDEODRIVER, others.c_str());
}

}  // namespace gladewend
