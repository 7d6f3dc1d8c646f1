/*
 * Turns what the probes found into one decision: the idle clock to use with a line announcing it,
 * or no source and a line saying why. The tests run in order of preference and the first that fits
 * returns, so their order is the policy. It only reads its arguments and asks the session nothing.
 */
#include "idle_source.h"

#include <vector>

#include "idle_time.h"

namespace gladewend {

namespace {

std::string quoted(const std::string& name) { return "'" + name + "'"; }

// Three items give "a, b and c", two give "a and b", one stands alone.
std::string listed(const std::vector<std::string>& items) {
  std::string text;
  for (std::size_t i = 0; i < items.size(); ++i) {
    if (i > 0) text += i + 1 == items.size() ? " and " : ", ";
    text += items[i];
  }
  return text;
}

IdleChoice chosen(IdleSource source, std::uint32_t ms, const std::string& teller) {
  return {source, "the ride starts after " + idle_time_text(ms) + " of idle time, as " + teller + " tells it"};
}

}  // namespace

IdleChoice choose_idle_source(const SessionOffers& o, std::uint32_t ms) {
  if (o.wayland && o.seat && o.ext_idle)
    return chosen(IdleSource::ExtIdleNotifier, ms, "the compositor " + quoted(*o.wayland) + " (ext_idle_notifier_v1)");
  if (o.wayland && o.seat && o.kde_idle)
    return chosen(IdleSource::KdeIdle, ms, "the compositor " + quoted(*o.wayland) + " (org_kde_kwin_idle)");
  // Tested before GNOME's monitor, so on plain X a running daemon leads to a refusal even where
  // that monitor exists.
  if (!o.wayland && o.x11 && !o.daemon.empty())
    return {std::nullopt, o.daemon + " already starts screen savers on the X display " + quoted(*o.x11) +
                              ": choose Gladewend in its settings instead of using --idle"};
  // Also reached on Wayland when the compositor lacks a seat or both protocols.
  if (o.mutter_idle)
    return chosen(IdleSource::MutterIdleMonitor, ms, "GNOME (org.gnome.Mutter.IdleMonitor on the session bus)");
  if (!o.wayland && o.x11 && o.x_screensaver)
    return chosen(IdleSource::XScreenSaver, ms, "the X display " + quoted(*o.x11) + " (MIT-SCREEN-SAVER)");

  std::vector<std::string> looked;
  if (!o.wayland && !o.x11) looked.push_back("a Wayland compositor or an X display (WAYLAND_DISPLAY, DISPLAY)");
  // "with a seat" is added only when the seat is missing, since the protocols themselves may then
  // have been there.
  if (o.wayland)
    looked.push_back("ext_idle_notifier_v1 and org_kde_kwin_idle " + std::string(o.seat ? "" : "with a seat ") +
                     "on the Wayland compositor " + quoted(*o.wayland));
  looked.push_back("org.gnome.Mutter.IdleMonitor on the session bus");
  if (!o.wayland && o.x11) looked.push_back("MIT-SCREEN-SAVER on the X display " + quoted(*o.x11));
  return {std::nullopt, "no idle time to watch: looked for " + listed(looked)};
}

}  // namespace gladewend
