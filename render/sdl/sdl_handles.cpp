/*
 * Turns SDL errors into thrown Failure exceptions, so a surface returned by make_surface is never
 * null.
 */
#include "sdl_handles.h"

#include <string>

#include "failure.h"

namespace gladewend {

void sdl_failure(const std::string& what) {
  const char* reason = SDL_GetError();
  // With no error set, SDL_GetError gives an empty string rather than null, hence the fallback.
  throw Failure(what + ": " + (*reason ? reason : "SDL gave no reason"));
}

SurfacePtr make_surface(int w, int h, Uint32 format, const char* what) {
  SurfacePtr s(SDL_CreateRGBSurfaceWithFormat(0, w, h, SDL_BITSPERPIXEL(format), format));
  if (!s) sdl_failure(std::string("cannot create the ") + what + " (" + std::to_string(w) + "x" +
                      std::to_string(h) + ")");
  return s;
}

}  // namespace gladewend
