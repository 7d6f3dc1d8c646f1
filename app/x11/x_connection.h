#pragma once
// A connection of our own to the X server, closed with whatever holds it. Xlib stays out of the
// includers.
#include <memory>

struct _XDisplay;  // Xlib's Display

namespace gladewend {

struct XClose {
  void operator()(_XDisplay* x) const;
};
using XConnection = std::unique_ptr<_XDisplay, XClose>;

}  // namespace gladewend
