#pragma once
// The mote layer: 42 faint warm specks drifting outward from the vanishing point, over the veil.
#include <SDL.h>

#include <array>
#include <cstdint>
#include <vector>

#include "mote_field.h"
#include "sdl_handles.h"

namespace gladewend {

class RidePlate;

class Motes {
 public:
  int w, h;                          // screen pixels
  double maxr;                       // outer radius, screen pixels
  std::array<SurfacePtr, 3> sprites;  // radii 2, 3 and 5
  std::vector<Mote> motes;

  Motes(int w, int h);

  // Moves every mote by `dt` seconds (faster under a strong veil) and blends the visible ones.
  void step(SDL_Surface* screen, const RidePlate& plate, double dt, double veil);

 private:
  std::array<std::vector<std::uint8_t>, 3> masks_;  // each sprite's alphas, for our own blend

  void blend(SDL_Surface* screen, const MoteDraw& d);
};

}  // namespace gladewend
