#include "desktop_displays.h"

#include "answer_watch.h"
#include "x_open.h"

#include <SDL.h>
#include <X11/Xatom.h>
#include <X11/extensions/Xrandr.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace gladewend {

namespace {

// RandR 1.5 is the first that lists monitors (a monitor may span several outputs).
bool has_randr_monitors(Display* x) {
  int event_base = 0, error_base = 0, major = 0, minor = 0;
  if (!XRRQueryExtension(x, &event_base, &error_base) || !XRRQueryVersion(x, &major, &minor)) return false;
  return major > 1 || (major == 1 && minor >= 5);
}

// Xlib ends the process when its connection breaks (the X server, or the Wayland compositor that
// runs Xwayland, went away), after printing its own words; ours are one line. The handler is
// the process's, so it serves SDL's connection as well as ours.
int report_lost_display(Display*) {
  const char* name = std::getenv("DISPLAY");
  std::fprintf(stderr, "lost the connection to the X display '%s'\n", name ? name : "");
  std::_Exit(1);
}

}  // namespace

DesktopDisplays::DesktopDisplays() {
  const char* driver = SDL_GetCurrentVideoDriver();
  if (!driver || std::strcmp(driver, "x11") != 0) return;
  XSetIOErrorHandler(report_lost_display);
  x_ = open_x_display(false);
  if (!x_) return;
  // The first round trip, bounded like the connection.
  const AnswerWatch watch(x_display_late_line(x_display_name()));
  if (!has_randr_monitors(x_.get())) x_.reset();
}

std::vector<DisplayRect> DesktopDisplays::now() const {
  if (!x_) return sdl_displays();
  int n = 0;
  XRRMonitorInfo* monitors = XRRGetMonitors(x_.get(), DefaultRootWindow(x_.get()), True, &n);
  std::vector<DisplayRect> out;
  for (int i = 0; i < n; ++i) out.push_back({monitors[i].x, monitors[i].y, monitors[i].width, monitors[i].height});
  if (monitors) XRRFreeMonitors(monitors);
  return out;
}

bool DesktopDisplays::window_manager() const {
  if (!x_) return true;
  // Such a manager names its check window on the root; the name outlives a manager that died.
  const Atom check = XInternAtom(x_.get(), "_NET_SUPPORTING_WM_CHECK", True);
  if (check == None) return false;
  Atom type = None;
  int format = 0;
  unsigned long items = 0, left = 0;
  unsigned char* data = nullptr;
  const bool named = XGetWindowProperty(x_.get(), DefaultRootWindow(x_.get()), check, 0, 1, False, XA_WINDOW, &type,
                                        &format, &items, &left, &data) == Success &&
                     type == XA_WINDOW && items == 1;
  if (data) XFree(data);
  return named;
}

std::vector<DisplayRect> sdl_displays() {
  std::vector<DisplayRect> out;
  const int n = SDL_GetNumVideoDisplays();
  for (int i = 0; i < n; ++i) {
    SDL_Rect r;
    if (SDL_GetDisplayBounds(i, &r) == 0) out.push_back({r.x, r.y, r.w, r.h});
  }
  return out;
}

}  // namespace gladewend
