#pragma once
// SIGTERM (how a screen-saver daemon ends its hack) and SIGINT (^C by hand). Neither is an error.
//
// From the program's first instruction a stop ends the process at once, from within the handler:
// no library call that blocks (a connection to a display server that does not answer, a wait in
// poll that the library resumes after the signal) can hold it up, and nothing is left to clean
// up that the system does not take back itself. Such a stop says nothing and leaves with status
// 0, unless the mode has named its line and status. A mode that must finish the frame in hand
// first (capture, which writes files) switches to recording the signal in a flag that it reads.

#include <string>

namespace gladewend {

// Installs the handlers; until then the signals keep their default action. Later calls change
// nothing.
void catch_stop_signals();

// A stop that ends the process at once writes `sigterm_line` or `sigint_line` (with its line
// end) on standard error and leaves with status 128 + the signal's number.
void end_at_once_with(const std::string& sigterm_line, const std::string& sigint_line);

// From now on a stop only sets the flag that stop_requested reads.
void stop_after_frame();

// True once either signal has arrived.
bool stop_requested();

// The signal that arrived last (SIGTERM or SIGINT), or 0 before any.
int stop_signal();

}  // namespace gladewend
