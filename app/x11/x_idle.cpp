#include "x_idle.h"

#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/extensions/scrnsaver.h>

#include "x_error_trap.h"

namespace gladewend {

std::unique_ptr<XIdle> XIdle::connect() {
  XConnection x(XOpenDisplay(nullptr));
  if (!x) return nullptr;
  int event_base = 0, error_base = 0;
  const bool has = XScreenSaverQueryExtension(x.get(), &event_base, &error_base);
  return std::unique_ptr<XIdle>(new XIdle(std::move(x), has));
}

std::string XIdle::display_name() const { return DisplayString(x_.get()); }

// XScreenSaver marks a window of its own, a child of the root window, with this property (its
// command tool finds the daemon the same way). A window that goes away while its property is
// read is simply not the daemon's: the trap takes that error.
bool XIdle::xscreensaver_runs() const {
  Display* d = x_.get();
  const Atom version = XInternAtom(d, "_SCREENSAVER_VERSION", True);
  if (version == None) return false;
  XErrorTrap trap(d);
  Window root = 0, parent = 0, *children = nullptr;
  unsigned count = 0;
  if (!XQueryTree(d, DefaultRootWindow(d), &root, &parent, &children, &count)) return false;
  bool found = false;
  for (unsigned i = 0; i < count && !found; ++i) {
    Atom type = None;
    int format = 0;
    unsigned long items = 0, after = 0;
    unsigned char* value = nullptr;
    if (XGetWindowProperty(d, children[i], version, 0, 64, False, XA_STRING, &type, &format, &items, &after,
                           &value) == Success)
      found = type != None;
    if (value) XFree(value);
  }
  if (children) XFree(children);
  return found;
}

}  // namespace gladewend
