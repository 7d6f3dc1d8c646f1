/*
 * Keeps SDL's video system up for the object's lifetime and reports a missing window surface as a
 * failure.
 */
#include "sdl_session.h"

#include <SDL_image.h>

#include "failure.h"
#include "sdl_handles.h"
#include "video_drivers.h"

namespace gladewend {

SdlSession::SdlSession() {
  // SDL_Init reads the driver hint that this may set.
  skip_unreachable_wayland();
  if (SDL_Init(SDL_INIT_VIDEO) != 0) sdl_failure("cannot start the video system");
}

SdlSession::~SdlSession() {
  IMG_Quit();
  SDL_Quit();
}

SDL_Surface* window_surface(SDL_Window* window) {
  SDL_Surface* screen = SDL_GetWindowSurface(window);
  if (!screen) sdl_failure("cannot get the window's surface");
  return screen;
}

}  // namespace gladewend
