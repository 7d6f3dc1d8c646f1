/*
 * Checks which source of idle time is chosen for a session, and the one line that tells the user
 * about it. Small builders describe what a Wayland, X11 or bus-only session offers; each case
 * passes such offers to choose_idle_source and compares both the source and the full text. A case
 * without a source expects the line to say why: nothing usable was found, or another screen saver
 * daemon is already at work.
 */
#include "idle_source.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>

namespace gladewend {
namespace {

struct SourceCase {
  const char* name;
  SessionOffers offers;
  // Empty when no ride can be started by idle time; the line then holds the reason.
  std::optional<IdleSource> source;
  std::string line;
};

void PrintTo(const SourceCase& c, std::ostream* os) { *os << c.name; }

// A seat is present by default, as the Wayland idle protocols count only with one. Without it,
// both protocols on offer still give no source.
SessionOffers wayland(bool ext, bool kde, bool mutter = false, bool seat = true) {
  SessionOffers o;
  o.wayland = "wayland-1";
  o.seat = seat;
  o.ext_idle = ext;
  o.kde_idle = kde;
  o.mutter_idle = mutter;
  return o;
}

// A non-empty daemon names a screen saver already running on the display. It rules out every
// source, even when Mutter's monitor is offered as well.
SessionOffers x11(bool xss, const std::string& daemon = "", bool mutter = false) {
  SessionOffers o;
  o.x11 = ":0";
  o.x_screensaver = xss;
  o.daemon = daemon;
  o.mutter_idle = mutter;
  return o;
}

// Neither display is set, so only the session bus can supply a clock.
SessionOffers bus_only(bool mutter) {
  SessionOffers o;
  o.mutter_idle = mutter;
  return o;
}

// The five minutes come from the 300000 ms given to choose_idle_source in the test.
const std::string AFTER = "the ride starts after 5 minutes of idle time, as ";

class ChooseIdleSource : public ::testing::TestWithParam<SourceCase> {};

TEST_P(ChooseIdleSource, PicksTheSessionsOwnClock) {
  const IdleChoice c = choose_idle_source(GetParam().offers, 300000);
  EXPECT_EQ(c.source, GetParam().source);
  EXPECT_EQ(c.line, GetParam().line);
}

// Where several sources are offered, ext_idle_notifier_v1 wins over org_kde_kwin_idle, and
// Mutter's monitor over MIT-SCREEN-SAVER. A refusal lists just the places that session could have
// had: the X11 case does not mention Wayland, and a missing seat is named only where it is
// missing.
INSTANTIATE_TEST_SUITE_P(
    IdleSource, ChooseIdleSource,
    ::testing::Values(
        SourceCase{"kwin_both_protocols", wayland(true, true), IdleSource::ExtIdleNotifier,
                   AFTER + "the compositor 'wayland-1' (ext_idle_notifier_v1) tells it"},
        SourceCase{"sway_kde_protocol", wayland(false, true), IdleSource::KdeIdle,
                   AFTER + "the compositor 'wayland-1' (org_kde_kwin_idle) tells it"},
        SourceCase{"gnome_on_wayland", wayland(false, false, true), IdleSource::MutterIdleMonitor,
                   AFTER + "GNOME (org.gnome.Mutter.IdleMonitor on the session bus) tells it"},
        SourceCase{"gnome_on_x11", x11(true, "", true), IdleSource::MutterIdleMonitor,
                   AFTER + "GNOME (org.gnome.Mutter.IdleMonitor on the session bus) tells it"},
        SourceCase{"bare_x11", x11(true), IdleSource::XScreenSaver,
                   AFTER + "the X display ':0' (MIT-SCREEN-SAVER) tells it"},
        SourceCase{"a_protocol_without_a_seat_is_no_clock", wayland(true, true, false, false), std::nullopt,
                   "no idle time to watch: looked for ext_idle_notifier_v1 and org_kde_kwin_idle with a seat on "
                   "the Wayland compositor 'wayland-1' and org.gnome.Mutter.IdleMonitor on the session bus"},
        SourceCase{"weston", wayland(false, false), std::nullopt,
                   "no idle time to watch: looked for ext_idle_notifier_v1 and org_kde_kwin_idle on the Wayland "
                   "compositor 'wayland-1' and org.gnome.Mutter.IdleMonitor on the session bus"},
        SourceCase{"x11_without_the_extension", x11(false), std::nullopt,
                   "no idle time to watch: looked for org.gnome.Mutter.IdleMonitor on the session bus and "
                   "MIT-SCREEN-SAVER on the X display ':0'"},
        SourceCase{"xscreensaver_keeps_its_way", x11(true, "XScreenSaver"), std::nullopt,
                   "XScreenSaver already starts screen savers on the X display ':0': choose Gladewend in its "
                   "settings instead of using --idle"},
        SourceCase{"mate_screensaver_keeps_its_way", x11(true, "mate-screensaver", true), std::nullopt,
                   "mate-screensaver already starts screen savers on the X display ':0': choose Gladewend in its "
                   "settings instead of using --idle"},
        SourceCase{"gnome_without_a_display", bus_only(true), IdleSource::MutterIdleMonitor,
                   AFTER + "GNOME (org.gnome.Mutter.IdleMonitor on the session bus) tells it"},
        SourceCase{"nothing_at_all", bus_only(false), std::nullopt,
                   "no idle time to watch: looked for a Wayland compositor or an X display (WAYLAND_DISPLAY, "
                   "DISPLAY) and org.gnome.Mutter.IdleMonitor on the session bus"}));

}  // namespace
}  // namespace gladewend
