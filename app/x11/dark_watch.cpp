#include "dark_watch.h"

#include "answer_watch.h"
#include "x_open.h"

#include <X11/Xlib.h>

#include <X11/extensions/dpms.h>
#include <X11/extensions/scrnsaver.h>

#include "x_error_trap.h"

namespace gladewend {

namespace {

// How often the server is asked again, besides the events it sends: a change that comes with
// no event (DPMS sends none) is seen within this.
constexpr std::chrono::milliseconds ASK_EVERY{1000};

// The server's saver counts when it blanks the screen or shows its own pattern; a saver window
// that a client registered (kind External) may be the very window the ride is drawn into.
bool saver_dark(int state, int kind) { return state == ScreenSaverOn && kind != ScreenSaverExternal; }

PowerLevel power_level(CARD16 level) {
  switch (level) {
    case DPMSModeStandby: return PowerLevel::Standby;
    case DPMSModeSuspend: return PowerLevel::Suspend;
    case DPMSModeOff: return PowerLevel::Off;
    default: return PowerLevel::On;
  }
}

}  // namespace

DarkWatch::DarkWatch() {
  x_ = open_x_display(false);
  if (!x_) return;
  // The first round trips, bounded like the connection.
  const AnswerWatch watch(x_display_late_line(x_display_name()));
  int event_base = 0, error_base = 0;
  if (XScreenSaverQueryExtension(x_.get(), &event_base, &error_base)) {
    saver_event_ = event_base;
    XScreenSaverSelectInput(x_.get(), DefaultRootWindow(x_.get()), ScreenSaverNotifyMask);
  }
  dpms_ = DPMSQueryExtension(x_.get(), &event_base, &error_base) && DPMSCapable(x_.get());
  ask_server();
}

void DarkWatch::watch(const std::vector<unsigned long>& windows) {
  if (!x_) return;
  bool same = windows.size() == windows_.size();
  for (std::size_t i = 0; same && i < windows.size(); ++i) same = windows_.count(windows[i]) > 0;
  if (same) return;
  std::map<unsigned long, WindowSight> now;
  // A window of ours may be destroyed between two looks: its errors are expected.
  XErrorTrap trap(x_.get());
  for (const unsigned long w : windows) {
    if (auto it = windows_.find(w); it != windows_.end()) {
      now[w] = it->second;
      continue;
    }
    // Selected before the map state is read, so no change between the two goes unseen. Any
    // number of clients may select these on a window; its owner's input stays its own.
    XSelectInput(x_.get(), w, VisibilityChangeMask | StructureNotifyMask);
    XWindowAttributes a;
    WindowSight sight;
    if (XGetWindowAttributes(x_.get(), w, &a)) sight.mapped = a.map_state == IsViewable;
    now[w] = sight;
  }
  windows_ = std::move(now);
}

void DarkWatch::read_events() {
  while (XPending(x_.get())) {
    XEvent e;
    XNextEvent(x_.get(), &e);
    if (saver_event_ >= 0 && e.type == saver_event_ + ScreenSaverNotify) {
      const auto& n = reinterpret_cast<const XScreenSaverNotifyEvent&>(e);
      state_.saver_on = saver_dark(n.state, n.kind);
      continue;
    }
    const auto it = windows_.find(e.xany.window);
    if (it == windows_.end()) continue;
    if (e.type == VisibilityNotify) it->second.fully_obscured = e.xvisibility.state == VisibilityFullyObscured;
    else if (e.type == MapNotify) it->second.mapped = true;
    else if (e.type == UnmapNotify) it->second.mapped = false;
  }
}

void DarkWatch::ask_server() {
  next_ask_ = std::chrono::steady_clock::now() + ASK_EVERY;
  if (saver_event_ >= 0) {
    XScreenSaverInfo info{};
    if (XScreenSaverQueryInfo(x_.get(), DefaultRootWindow(x_.get()), &info))
      state_.saver_on = saver_dark(info.state, info.kind);
  }
  CARD16 level = DPMSModeOn;
  BOOL enabled = False;
  state_.power = dpms_ && DPMSInfo(x_.get(), &level, &enabled) && enabled ? power_level(level) : PowerLevel::On;
}

bool DarkWatch::dark() {
  if (!x_) return false;
  read_events();
  if (std::chrono::steady_clock::now() >= next_ask_) ask_server();
  state_.windows.clear();
  for (const auto& [w, sight] : windows_) state_.windows.push_back(sight);
  return is_dark(state_);
}

}  // namespace gladewend
