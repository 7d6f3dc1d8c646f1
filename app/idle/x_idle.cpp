#include "x_idle.h"

#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/extensions/scrnsaver.h>
#include <unistd.h>

#include <cstdlib>

namespace gladewend {

namespace {

// The display went away: the session has ended. Xlib allows no return from here.
int session_ended(Display*) { _exit(0); }

// A window that goes away while its property is read (the only request that can fail here)
// is simply not the daemon's.
int ignore_error(Display*, XErrorEvent*) { return 0; }

// XScreenSaver marks a window of its own, a child of the root window, with this property (its
// command tool finds the daemon the same way).
bool xscreensaver_runs(Display* d) {
  const Atom version = XInternAtom(d, "_SCREENSAVER_VERSION", True);
  if (version == None) return false;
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

// The screen-saver daemon already running on the display, or "".
std::string running_daemon(Display* d, SessionBus* bus) {
  if (xscreensaver_runs(d)) return "XScreenSaver";
  if (bus && bus->has_owner("org.mate.ScreenSaver")) return "mate-screensaver";
  if (bus && bus->has_owner("org.xfce.ScreenSaver")) return "xfce4-screensaver";
  return "";
}

}  // namespace

std::unique_ptr<XIdle> XIdle::connect(SessionOffers& offers, SessionBus* bus) {
  Display* d = XOpenDisplay(nullptr);
  if (!d) return nullptr;
  XSetErrorHandler(ignore_error);
  offers.x11 = DisplayString(d);
  int event_base = 0, error_base = 0;
  offers.x_screensaver = XScreenSaverQueryExtension(d, &event_base, &error_base);
  offers.daemon = running_daemon(d, bus);
  return std::unique_ptr<XIdle>(new XIdle(d));
}

XIdle::~XIdle() { XCloseDisplay(display_); }

void XIdle::watch(std::uint32_t limit_ms, IdleWait& waiter, RideProcess& ride) {
  XSetIOErrorHandler(session_ended);
  XScreenSaverInfo* info = XScreenSaverAllocInfo();
  IdleClock clock(limit_ms);
  auto drain = [&] {
    for (int n = XPending(display_); n > 0; --n) {
      XEvent event;
      XNextEvent(display_, &event);
    }
    return true;
  };
  auto ask = [&](std::uint64_t) -> std::optional<IdleAnswer> {
    if (!XScreenSaverQueryInfo(display_, DefaultRootWindow(display_), info)) return std::nullopt;
    return IdleAnswer{info->idle, false};
  };
  watch_by_asking(waiter, ride, clock, ConnectionNumber(display_), drain, ask, limit_ms);
  XFree(info);
}

}  // namespace gladewend
