#pragma once
// Glow sprites: concentric rings whose alpha rises toward the centre.
#include <SDL.h>

#include "sdl_handles.h"

namespace gladewend {

// A 2R × 2R sprite with per-pixel alpha around (R, R), R = max(2, trunc(radius)).
SurfacePtr soft_disc(double radius, SDL_Color color, double peak_alpha);

}  // namespace gladewend
