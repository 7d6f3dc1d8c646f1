#pragma once
// Xlib ends the process when a connection to the X server breaks (the server ended or crashed,
// the session closed), after printing its own two lines. This puts one line of ours in their
// place, for every X connection of the process: SDL's, and those the program opens itself.

namespace gladewend {

// From now on a lost X connection ends the process with "lost the connection to the X display
// 'NAME'" and status 1, or silently with 0 when a stop signal had already asked the run to end
// (a session that ends takes its X server with it). Call after SDL's video system has started,
// which would otherwise put its own handler in place.
void report_lost_x_display();

}  // namespace gladewend
