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
  std::array<SurfacePtr, GLOW_SPRITES> sprites;  // radii 2, 3 and 5
  std::vector<Mote> motes;

  Motes(int w, int h);

  // Moves every mote by `dt` seconds (faster under a strong veil) and draws the visible ones.
  void step(SDL_Surface* screen, const RidePlate& plate, double dt, double veil);

 private:
  std::array<std::vector<std::uint8_t>, GLOW_SPRITES> masks_;  // each sprite's alphas, for the masked wash

  // The mote's glow, washed in (masked_wash.h) on 4-byte screens, else blended by SDL.
  void draw_glow(SDL_Surface* screen, const MoteDraw& d);
};

}  // namespace gladewend
