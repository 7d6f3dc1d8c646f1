#pragma once
// Owning handles for SDL objects, so every surface lives exactly as long as its owner.
#include <SDL.h>

#include <memory>
#include <string>

namespace gladewend {

struct SurfaceFree {
  void operator()(SDL_Surface* s) const { SDL_FreeSurface(s); }
};
using SurfacePtr = std::unique_ptr<SDL_Surface, SurfaceFree>;

// Throws a Failure naming the SDL call that failed and SDL's own reason.
[[noreturn]] void sdl_failure(const std::string& what);

// A new w × h surface in `format`, or a Failure naming what could not be made.
SurfacePtr make_surface(int w, int h, Uint32 format, const char* what);

}  // namespace gladewend
