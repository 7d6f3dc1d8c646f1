#pragma once
// The per-frame compositor: the plate layer first, then the layers drawn over it.
#include <SDL.h>

#include "motes.h"
#include "ride_plate.h"

namespace gladewend {

class Scene {
 public:
  int w, h;
  RidePlate plate;
  Motes motes;  // built right after the plate, so a missing plate stops before any sprite

  // Made after the screen surface exists: the plate is converted to its pixel format.
  Scene(int w, int h, Uint32 screen_format);
  // The same with a plate loaded once for the run and shared with the run's other scenes; a
  // picture of the user's own comes with the focus found in it (ride_plate.h).
  Scene(const SharedPlate& plate, int w, int h, Uint32 screen_format,
        std::optional<NormPoint> picture_focus = std::nullopt);

  void step(SDL_Surface* screen, double t);
};

}  // namespace gladewend
