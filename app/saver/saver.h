#pragma once
#include "plate_load.h"
#include "ride_settings.h"

namespace gladewend {

// Runs the ride of `plate` full screen (or in the window WINDOWED, display_layout.h) until the
// user dismisses it, at the settings' pace.
int run_saver(PlateLoad& plate, bool windowed = false, const RideSettings& settings = {});

}  // namespace gladewend
