#pragma once

namespace gladewend {

// Runs the ride full screen (or in the window WINDOWED, display_layout.h) until the user
// dismisses it.
int run_saver(bool windowed = false);

}  // namespace gladewend
