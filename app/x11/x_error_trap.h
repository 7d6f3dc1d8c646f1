#pragma once
// X protocol errors, caught where they are expected. Xlib reports them through one handler for
// the whole process, whose default prints the error and ends the process. A trap puts a handler
// in place for its own scope that records the errors of its connection, and puts the previous
// handler back when it ends; errors of other connections (SDL's) still reach that handler.
// Traps nest, the inner one ending first. Xlib stays out of the includers.
#include <string>

struct _XDisplay;  // Xlib's Display

namespace gladewend {

class XErrorTrap {
 public:
  explicit XErrorTrap(_XDisplay* x);
  // Waits for the server's answers to everything sent, so no error of the scope is left to the
  // previous handler, then puts that handler back.
  ~XErrorTrap();
  XErrorTrap(const XErrorTrap&) = delete;
  XErrorTrap& operator=(const XErrorTrap&) = delete;

  // Waits for the server's answers to everything sent, then returns the code of the last error
  // recorded since the trap was set or last taken (Success, 0, when none) and forgets it.
  int take();

  // Xlib's handler type, its event type erased: the handler in place before a trap.
  using Handler = void (*)();

 private:
  friend struct XErrorTraps;  // the handler's side, in x_error_trap.cpp

  _XDisplay* x_;
  Handler previous_;
  XErrorTrap* outer_;  // the trap this one nests in, or null
  int code_ = 0;
};

// The text Xlib gives an error code, for messages: "BadWindow (invalid Window parameter)".
std::string x_error_text(_XDisplay* x, int code);

}  // namespace gladewend
