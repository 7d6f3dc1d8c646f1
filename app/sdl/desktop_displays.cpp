/*
 * Picks the source of the display list once, at construction, by the name of SDL's driver; while
 * `randr_` is null, SDL's list answers instead.
 */
#include "desktop_displays.h"


#include <SDL.h>

#include <cstring>

namespace gladewend {

DesktopDisplays::DesktopDisplays() {
  const char* driver = SDL_GetCurrentVideoDriver();
  if (driver && std::strcmp(driver, "x11") == 0) randr_ = RandrMonitors::open();
}

std::vector<DisplayRect> DesktopDisplays::now() const { return randr_ ? randr_->now() : sdl_displays(); }

bool DesktopDisplays::window_manager() const { return randr_ ? randr_->window_manager() : true; }

std::vector<DisplayRect> sdl_displays() {
  std::vector<DisplayRect> out;
  const int n = SDL_GetNumVideoDisplays();
  // A negative count, SDL's error, skips the loop and gives an empty list.
  for (int i = 0; i < n; ++i) {
    SDL_Rect r;
    if (SDL_GetDisplayBounds(i, &r) == 0) out.push_back({r.x, r.y, r.w, r.h});
  }
  return out;
}

}  // namespace gladewend
