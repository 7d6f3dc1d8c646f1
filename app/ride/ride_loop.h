#pragma once
// The frame loop shared by the saver and hack mode: frames at least the settings' delay apart
// (at most FPS a second), the frame delta from the frame limiter, the frame time from the wall clock, one Scene for each surface
// that shows the ride, all stepped with the same t and delta. The plate is loaded once per run.
#include <SDL.h>

#include <functional>
#include <vector>

#include "plate_load.h"
#include "ride_screen.h"
#include "ride_settings.h"

namespace gladewend {

struct RideOutput {
  // Puts the surfaces for the coming frame into `list`, which the loop keeps from frame to frame
  // (so a steady run allocates nothing for it). Their number and sizes may change between frames
  // (a monitor plugged in or out, a window resized by someone else); a scene is then built for
  // each new one, and dropped with its surface. At the start there is at least one. False ends
  // the run at once, the frame undrawn.
  std::function<bool(std::vector<RideScreen>& list)> screens;
  // Looks at whatever can end the run; false makes this frame the last. Given the seconds since
  // the run started on a monotonic clock, which, unlike the frame time, no clock step moves.
  std::function<bool(double since_start)> keep_running;
  // Shows the frame just drawn on every surface; false ends the run at once.
  std::function<bool()> present;
  // The plate, decoding since the mode started; the first frame waits for it, reading the run's
  // events and stops (through `keep_running`) meanwhile, and a run ended then draws nothing.
  PlateLoad* plate;
  // True while nothing drawn could be seen (the screen blanked or powered down, every window
  // of the ride unmapped or covered): no frame is then drawn. Empty: never dark.
  std::function<bool()> dark{};
  // While dark: waits up to the given milliseconds for something that `keep_running` should
  // look at (input, a stop), sleeping meanwhile.
  std::function<void(int ms)> idle{};
  // The pace and, with show_fps, the frame-rate readout drawn over every frame.
  RideSettings settings{};
};

// Runs until `keep_running` says no, after drawing and presenting that frame, or until
// `screens` or `present` says stop. While `dark`, `keep_running` is still asked, about ten times
// a second, and nothing is drawn; the first frame after shows the ride at the wall-clock t of
// its moment.
void ride(const RideOutput& out);

}  // namespace gladewend
