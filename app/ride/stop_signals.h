#pragma once
// SIGTERM (how a screen-saver daemon ends its hack) and SIGINT (^C by hand), recorded in a flag
// that the frame loop and the X error handlers read. Neither is an error: a run they end leaves
// with status 0 and says nothing.

namespace gladewend {

// Installs the handlers; until then the signals keep their default action.
void catch_stop_signals();

// True once either signal has arrived.
bool stop_requested();

// The signal that arrived last (SIGTERM or SIGINT), or 0 before any.
int stop_signal();

}  // namespace gladewend
