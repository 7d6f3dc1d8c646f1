#include "lost_display.h"

#include <X11/Xlib.h>

#include <cstdio>
#include <cstdlib>
#include <string>

#include "one_line.h"
#include "stop_signals.h"

namespace gladewend {

namespace {

// Xlib calls this with the connection already dead and expects it not to return; the process
// ends at once, with no destructors, since they would talk to the dead connection.
int on_lost_display(Display* display) {
  if (stop_requested()) std::_Exit(0);
  std::string message = "lost the connection to the X display";
  if (const char* name = display ? DisplayString(display) : nullptr; name && *name)
    message += " '" + std::string(name) + "'";
  std::fprintf(stderr, "%s\n", one_line(message).c_str());
  std::fflush(stderr);
  std::_Exit(1);
}

}  // namespace

void report_lost_x_display() { XSetIOErrorHandler(on_lost_display); }

}  // namespace gladewend
