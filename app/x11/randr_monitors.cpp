#include "randr_monitors.h"

#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/extensions/Xrandr.h>

#include "answer_watch.h"
#include "lost_display.h"
#include "x_error_trap.h"
#include "x_open.h"

namespace gladewend {

namespace {

// RandR 1.5 is the first that lists monitors (a monitor may span several outputs).
bool has_randr_monitors(Display* x) {
  int event_base = 0, error_base = 0, major = 0, minor = 0;
  if (!XRRQueryExtension(x, &event_base, &error_base) || !XRRQueryVersion(x, &major, &minor)) return false;
  return major > 1 || (major == 1 && minor >= 5);
}

}  // namespace

std::unique_ptr<RandrMonitors> RandrMonitors::open() {
  report_lost_x_display();
  XConnection x = open_x_display(false);
  if (!x) return nullptr;
  {
    // The first round trip, bounded like the connection.
    const AnswerWatch watch(x_display_late_line(x_display_name()));
    if (!has_randr_monitors(x.get())) return nullptr;
  }
  return std::unique_ptr<RandrMonitors>(new RandrMonitors(std::move(x)));
}

std::vector<DisplayRect> RandrMonitors::now() const {
  XErrorTrap trap(x_.get());  // a failed query lists no monitor; the caller keeps what it has
  int n = 0;
  XRRMonitorInfo* monitors = XRRGetMonitors(x_.get(), DefaultRootWindow(x_.get()), True, &n);
  std::vector<DisplayRect> out;
  for (int i = 0; i < n; ++i) out.push_back({monitors[i].x, monitors[i].y, monitors[i].width, monitors[i].height});
  if (monitors) XRRFreeMonitors(monitors);
  return out;
}

bool RandrMonitors::window_manager() const {
  XErrorTrap trap(x_.get());  // a manager that dies while we look is no manager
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

}  // namespace gladewend
