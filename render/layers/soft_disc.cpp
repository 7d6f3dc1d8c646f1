#include "soft_disc.h"

#include <algorithm>
#include <cmath>

namespace gladewend {

namespace {

constexpr int RINGS = 28;  // discs laid from the largest down; each overwrites the ones under it

// Writes `pixel` into every pixel whose centre lies within `radius` of (c, c), with no blending.
void fill_disc(SDL_Surface* s, int c, int radius, Uint32 pixel) {
  const double r2 = static_cast<double>(radius) * radius;
  for (int y = 0; y < s->h; ++y) {
    auto* row = reinterpret_cast<Uint32*>(static_cast<Uint8*>(s->pixels) + y * s->pitch);
    const double dy = y + 0.5 - c;
    for (int x = 0; x < s->w; ++x) {
      const double dx = x + 0.5 - c;
      if (dx * dx + dy * dy <= r2) row[x] = pixel;
    }
  }
}

}  // namespace

SurfacePtr soft_disc(double radius, SDL_Color color, double peak_alpha) {
  const int R = std::max(2, static_cast<int>(radius));
  SurfacePtr s = make_surface(2 * R, 2 * R, SDL_PIXELFORMAT_ARGB8888, "glow sprite");
  SDL_FillRect(s.get(), nullptr, SDL_MapRGBA(s->format, 0, 0, 0, 0));
  for (int i = RINGS; i >= 1; --i) {
    const int disc = std::max(1, static_cast<int>(R * static_cast<double>(i) / RINGS));
    const int a = static_cast<int>(peak_alpha * std::pow(1.0 - static_cast<double>(i) / RINGS, 1.6)) + 2;
    fill_disc(s.get(), R, disc, SDL_MapRGBA(s->format, color.r, color.g, color.b, static_cast<Uint8>(std::min(255, a))));
  }
  SDL_SetSurfaceBlendMode(s.get(), SDL_BLENDMODE_BLEND);
  return s;
}

}  // namespace gladewend
