/*
 * Reaches the X server in stages, first the name from the environment, then the probe, then Xlib,
 * and carries the probe's reason forward to choose both the muting and the failure text.
 */
#include "x_open.h"

#include <X11/Xlib.h>

#include <cstdlib>

#include "answer_watch.h"
#include "failure.h"
#include "quiet_stderr.h"
#include "unreached.h"
#include "x_probe.h"

namespace gladewend {

std::string x_display_name() {
  const char* name = std::getenv("DISPLAY");
  // Unset and empty DISPLAY both become "", which open_x_display treats as no display.
  return name ? name : "";
}

std::string x_display_what(const std::string& display) { return "the X display '" + display + "'"; }

std::string x_display_late_line(const std::string& display) {
  return no_display_line({say({x_display_what(display), Why::Late})});
}

XConnection open_x_display(bool required) {
  const std::string display = x_display_name();
  if (display.empty()) {
    if (required) throw Failure("no display available: DISPLAY is not set");
    return {};
  }
  const XProbe probe = probe_x_display(display);
  // A refusal counts as answered and goes on to Xlib with `why` filled in.
  if (!probe.answered) {
    if (required) throw Failure(no_display_line({probe.why}));
    return {};
  }
  XConnection x;
  {
    // Both guards end with this block, before any Failure below is thrown.
    const AnswerWatch watch(x_display_late_line(display));
    // A server that refused the probe refuses Xlib too, which would print the refusal itself.
    const QuietStderr quiet(!probe.why.empty());
    x.reset(XOpenDisplay(display.c_str()));
  }
  // With no reason from the probe, ":5" gives "the X display ':5' could not be opened".
  if (!x && required)
    throw Failure(no_display_line({probe.why.empty() ? x_display_what(display) + " could not be opened" : probe.why}));
  return x;
}

}  // namespace gladewend
