/*
 * Names SDL's built-in drivers, without Wayland, in the hint SDL reads when it starts.
 */
#include "video_drivers.h"

#include <SDL.h>

#include <string>

namespace gladewend {

void keep_sdl_off_wayland() {
  if (const char* chosen = SDL_GetHint(SDL_HINT_VIDEODRIVER); chosen && *chosen) return;
  std::string others;
  for (int i = 0; i < SDL_GetNumVideoDrivers(); ++i) {
    const std::string name = SDL_GetVideoDriver(i);
    if (name == "wayland") continue;
    // Built-in x11, wayland and kmsdrm give "x11,kmsdrm".
    others += (others.empty() ? "" : ",") + name;
  }
  SDL_SetHint(SDL_HINT_VIDEODRIVER, others.c_str());
}

}  // namespace gladewend
