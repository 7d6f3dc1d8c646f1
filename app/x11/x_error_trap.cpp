/*
 * Links the live traps in a chain from the innermost outwards, and gives each error to the nearest
 * trap on the connection it came from. Setting a trap adds it at the inner end and ending it takes
 * it off, so the order of nesting must hold.
 */
#include "x_error_trap.h"

#include <X11/Xlib.h>

namespace gladewend {

struct XErrorTraps {
  static inline XErrorTrap* innermost = nullptr;  // the trap whose handler is in place, or null

  static int on_error(Display* x, XErrorEvent* e) {
    XErrorTrap* trap = innermost;
    while (trap && trap->x_ != x) trap = trap->outer_;
    if (trap) {
      trap->code_ = e->error_code;
      return 0;
    }
    // Another connection's error: the handler in place before the outermost trap judges it.
    XErrorTrap* outermost = innermost;
    while (outermost && outermost->outer_) outermost = outermost->outer_;
    // An inner trap's previous_ is on_error itself; only the outermost one holds the handler from
    // before all traps. The comparison keeps on_error from calling itself.
    const auto before = outermost ? reinterpret_cast<XErrorHandler>(outermost->previous_) : nullptr;
    return before && before != on_error ? before(x, e) : 0;
  }
};

XErrorTrap::XErrorTrap(Display* x)
    : x_(x), previous_(reinterpret_cast<Handler>(XSetErrorHandler(XErrorTraps::on_error))), outer_(XErrorTraps::innermost) {
  XErrorTraps::innermost = this;
}

XErrorTrap::~XErrorTrap() {
  XSync(x_, False);
  XErrorTraps::innermost = outer_;
  XSetErrorHandler(reinterpret_cast<XErrorHandler>(previous_));
}

int XErrorTrap::take() {
  // Errors arrive later than the requests that cause them; the sync lets on_error record them
  // before code_ is read.
  XSync(x_, False);
  const int code = code_;
  code_ = Success;
  return code;
}

std::string x_error_text(Display* x, int code) {
  char text[256];
  XGetErrorText(x, code, text, sizeof text);
  return text;
}

}  // namespace gladewend
