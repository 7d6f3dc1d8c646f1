#pragma once
// One surface that shows the ride, as a presenter hands it to the frame loop.

struct SDL_Surface;

namespace gladewend {

// A ride keeps its Scene (and with it its motes) from frame to frame for as long as the same
// `id` comes back at the same size.
struct RideScreen {
  int id;
  SDL_Surface* surface;
  // False while the surface is not to be drawn (nobody would see the frame now): its scene is
  // kept as it is, ready for the frame when it may be drawn again.
  bool draw = true;
};

}  // namespace gladewend
