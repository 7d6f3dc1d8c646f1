#pragma once
#include "hack_target.h"

namespace gladewend {

// Runs the ride inside a screen-saver daemon's window (or the root window) at that window's
// size, following it when it is resized, until SIGTERM or SIGINT; then returns 0. It reads no
// input and leaves the cursor alone: the daemon decides when the saver ends.
int run_hack(const HackTarget& target);

}  // namespace gladewend
