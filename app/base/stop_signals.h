#pragma once
// The stop signals, one set for every mode: SIGTERM (how a screen-saver daemon ends its hack),
// SIGINT (^C by hand) and SIGHUP (the terminal or the session gone). None is an error.
//
// From the program's first instruction a stop ends the process at once, from within the handler:
// no library call that blocks (a connection to a display server that does not answer, a wait in
// poll that the library resumes after the signal) can hold it up, and nothing is left to clean
// up that the system does not take back itself. Such a stop says nothing and leaves with status
// 0, unless the mode has named its lines and status. A mode that must finish the frame in hand
// first (capture, which writes files) switches to recording the signal in a flag that it reads;
// one that waits for them itself (the idle mode) blocks the set and reads it from a descriptor.
#include <signal.h>

#include <functional>
#include <string>

namespace gladewend {

// The set above, for a mode that blocks and reads them.
sigset_t stop_signal_set();

// "SIGTERM", "SIGINT" or "SIGHUP".
const char* stop_signal_name(int signal);

// Installs the handlers; until then the signals keep their default action. A SIGHUP ignored
// from the start (nohup) stays ignored. Later calls change nothing.
void catch_stop_signals();

// A stop that ends the process at once writes `line_for` its signal (with a line end) on
// standard error and leaves with status 128 + the signal's number. The lines are made now, for
// the handler may make nothing.
void end_at_once_with(const std::function<std::string(int signal)>& line_for);

// From now on a stop only sets the flag that stop_requested reads.
void stop_after_frame();

// True once a stop signal has arrived.
bool stop_requested();

// The stop signal that arrived last, or 0 before any.
int stop_signal();

}  // namespace gladewend
