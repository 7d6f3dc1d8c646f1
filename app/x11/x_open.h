#pragma once
// The X server that DISPLAY names, reached with the answer limit: asked for its answer first by a
// connection of our own (probe_x_display), and only then connected to by Xlib, whose own
// connection and first round trips run under an AnswerWatch. Xlib alone would wait for ever on a
// server that takes the connection and never answers.
#include <string>

#include "x_connection.h"

namespace gladewend {

// DISPLAY, or "" when unset.
std::string x_display_name();

// The X display as messages name it: "the X display ':5'".
std::string x_display_what(const std::string& display);

// The one line that ends a start whose X server stopped answering.
std::string x_display_late_line(const std::string& display);

// A connection of our own to DISPLAY's server. `required`: a Failure with the one "no display
// available" line when there is none (DISPLAY unset, the server unreached or silent, or Xlib
// refused); otherwise null then. Either way, a server that answers the probe but then falls
// silent within Xlib's connection ends the process with the late line.
XConnection open_x_display(bool required);

}  // namespace gladewend
