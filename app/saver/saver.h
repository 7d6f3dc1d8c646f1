#pragma once

namespace gladewend {

// Runs the ride full screen (or in an 1100 × 640 window) until the user dismisses it.
int run_saver(bool windowed = false);

}  // namespace gladewend
