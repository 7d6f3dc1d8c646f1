/*
 * Closes the connection when its XConnection lets go; unique_ptr skips the call for null.
 */
#include "x_connection.h"

#include <X11/Xlib.h>

namespace gladewend {

void XClose::operator()(Display* x) const { XCloseDisplay(x); }

}  // namespace gladewend
