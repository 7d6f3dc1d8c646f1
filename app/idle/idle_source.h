#pragma once
// Which of the session's idle clocks the idle mode listens to, from what the session offers.
// A Wayland compositor's own protocols come first (they know every input and honour the
// compositor's idle inhibitors), then GNOME's idle monitor on the session bus (mutter offers no
// idle protocol), then the X server's idle time. An X server behind a Wayland compositor
// (Xwayland) sees only X applications' input, so on Wayland it is never asked.
#include <cstdint>
#include <optional>
#include <string>

namespace gladewend {

enum class IdleSource { ExtIdleNotifier, KdeIdle, MutterIdleMonitor, XScreenSaver };

// What the probes found in the session.
struct SessionOffers {
  std::optional<std::string> wayland;  // the compositor's name ("wayland-1"), when one answers
  bool seat = false;                   // the compositor has a seat to be idle on
  bool ext_idle = false;               // ext_idle_notifier_v1
  bool kde_idle = false;               // org_kde_kwin_idle
  bool mutter_idle = false;            // org.gnome.Mutter.IdleMonitor on the session bus
  std::optional<std::string> x11;      // the X display's name (":0"), when it answers
  bool x_screensaver = false;          // MIT-SCREEN-SAVER on that display
  std::string daemon;                  // a screen-saver daemon already running there, by name
};

struct IdleChoice {
  std::optional<IdleSource> source;  // none: the idle mode refuses
  std::string line;                  // the source it listens to, or the refusal, as one line
};

// `ms` is the idle time, for the line.
IdleChoice choose_idle_source(const SessionOffers& offers, std::uint32_t ms);

}  // namespace gladewend
