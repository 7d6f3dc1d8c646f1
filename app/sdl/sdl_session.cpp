#include "sdl_session.h"

#include <string>

#include "failure.h"
#include "sdl_handles.h"
#include "video_drivers.h"

namespace gladewend {

SdlSession::SdlSession() {
  keep_sdl_off_wayland();
  // The frames are drawn in software into the window's own surface, which SDL then shows as it
  // is (on X through shared memory). SDL would otherwise show it through a texture of a 3D
  // renderer, which without a GPU (a software GL, Xvfb, a virtual machine) costs several times
  // the frame itself: with it, the saver at 1920x1080 took half a core, and its first surface
  // half a second. Must precede the first request for a window's surface.
  SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
  if (SDL_Init(SDL_INIT_VIDEO) != 0) sdl_failure("cannot start the video system");
}

SdlSession::~SdlSession() {
  SDL_Quit();
}

SDL_Surface* window_surface(SDL_Window* window) {
  SDL_ClearError();
  SDL_Surface* screen = SDL_GetWindowSurface(window);
  if (screen) return screen;
  // Some of SDL's drivers have no software surface at all and fail without a reason.
  if (!*SDL_GetError()) {
    int w = 0, h = 0;
    SDL_GetWindowSize(window, &w, &h);
    const char* driver = SDL_GetCurrentVideoDriver();
    throw Failure("cannot get the window's surface: SDL's '" + std::string(driver ? driver : "?") +
                  "' video driver gave no software surface for a " + std::to_string(w) + "x" + std::to_string(h) +
                  " window, and no reason");
  }
  sdl_failure("cannot get the window's surface");
}

}  // namespace gladewend
