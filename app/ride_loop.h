#pragma once
// The frame loop shared by the saver and hack mode: at most FPS frames per second, the frame
// delta from the frame limiter, the frame time from the wall clock, one Scene at the size of
// whatever shows the ride.
#include <SDL.h>

#include <functional>

namespace gladewend {

struct RideOutput {
  // The surface for the coming frame. Its size may change between frames (a window resized
  // by someone else); the scene is then built anew for the new size.
  std::function<SDL_Surface*()> screen;
  // Looks at whatever can end the run; false makes this frame the last. Given the seconds since
  // the run started on a monotonic clock, which, unlike the frame time, no clock step moves.
  std::function<bool(double since_start)> keep_running;
  // Shows the frame just drawn.
  std::function<void()> present;
};

// Runs until `keep_running` says no, after drawing and presenting that frame.
void ride(const RideOutput& out);

}  // namespace gladewend
