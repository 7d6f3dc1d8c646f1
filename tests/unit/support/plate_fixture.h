#pragma once
// Plates and screens for the tests of the layers: small PNG files written on the spot.
#include <SDL.h>
#include <SDL_image.h>

#include <cstring>
#include <filesystem>
#include <functional>
#include <stdexcept>

#include "sdl_handles.h"

namespace gladewend::testing {

using Painter = std::function<SDL_Color(int x, int y)>;

// Writes a w × h RGBA PNG whose pixel (x, y) is paint(x, y).
inline void write_plate(const std::filesystem::path& path, int w, int h, const Painter& paint) {
  SurfacePtr s(SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_RGBA32));
  if (!s) throw std::runtime_error(SDL_GetError());
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) {
      const SDL_Color c = paint(x, y);
      auto* row = static_cast<Uint32*>(s->pixels) + y * (s->pitch / 4);
      row[x] = SDL_MapRGBA(s->format, c.r, c.g, c.b, c.a);
    }
  if (IMG_SavePNG(s.get(), path.c_str()) != 0) throw std::runtime_error(IMG_GetError());
}

inline Painter flat(Uint8 r, Uint8 g, Uint8 b) {
  return [=](int, int) { return SDL_Color{r, g, b, 255}; };
}

// A screen surface like the saver's window surface: by default 32-bit, no alpha.
inline SurfacePtr make_screen(int w, int h, Uint32 format = SDL_PIXELFORMAT_RGB888) {
  return SurfacePtr(SDL_CreateRGBSurfaceWithFormat(0, w, h, SDL_BITSPERPIXEL(format), format));
}

inline SDL_Color pixel_at(SDL_Surface* s, int x, int y) {
  const int bpp = s->format->BytesPerPixel;
  Uint32 value = 0;
  const Uint8* p = static_cast<const Uint8*>(s->pixels) + y * s->pitch + x * bpp;
  if (bpp == 4) {
    std::memcpy(&value, p, 4);
  } else if (bpp == 2) {
    Uint16 v16;
    std::memcpy(&v16, p, 2);
    value = v16;
  } else {  // 3 bytes, in memory order as SDL packs them on a little-endian machine
    value = p[0] | (p[1] << 8) | (p[2] << 16);
  }
  SDL_Color c;
  SDL_GetRGBA(value, s->format, &c.r, &c.g, &c.b, &c.a);
  return c;
}

}  // namespace gladewend::testing
