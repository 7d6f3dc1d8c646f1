#pragma once
#include "hack_target.h"
#include "plate_load.h"
#include "ride_settings.h"

namespace gladewend {

// Runs the ride of `plate` inside a screen-saver daemon's window (or the root window) at that
// window's size, following it when it is resized. It reads no input and leaves the cursor
// alone: the daemon decides when the saver ends, with SIGTERM (or ^C by hand) or by taking its
// window away. Either ends the run at once, silently, with 0; only a window that cannot be drawn
// into from the start is a Failure. Frames come at the settings' pace.
int run_hack(PlateLoad& plate, const HackTarget& target, const RideSettings& settings = {});

}  // namespace gladewend
