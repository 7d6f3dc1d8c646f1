#pragma once
// The idle mode's side of the session bus, beside its idle clock:
// - where nobody serves org.freedesktop.ScreenSaver, it serves it (at /org/freedesktop/ScreenSaver
//   and /ScreenSaver): players' Inhibit and UnInhibit, SimulateUserActivity, and the usual
//   read-only calls (GetActive, GetActiveTime, GetSessionIdleTime); an inhibit is lifted when its
//   player leaves the bus, crashed or not;
// - it asks the desktop what it holds (GNOME's session manager, IsInhibited; the power manager,
//   org.freedesktop.PowerManagement.Inhibit.HasInhibit) when a ride is due;
// - on GNOME it watches the idle monitor's owner, which leaves the bus with the session.
// The bus closing, or the monitor gone for good, ends the idle mode with a line naming the bus.
#include <chrono>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "inhibit_table.h"
#include "ride_process.h"
#include "session_bus.h"

namespace gladewend {

inline constexpr const char* SCREENSAVER_NAME = "org.freedesktop.ScreenSaver";
inline constexpr const char* MUTTER_MONITOR_NAME = "org.gnome.Mutter.IdleMonitor";

class IdleBus {
 public:
  using Clock = std::chrono::steady_clock;

  // `serve`: nobody owned org.freedesktop.ScreenSaver when the session was looked at.
  // `watch_monitor`: the idle clock is GNOME's monitor. `ride` answers GetActive.
  IdleBus(SessionBus& bus, bool serve, bool watch_monitor, const RideProcess& ride);
  IdleBus(const IdleBus&) = delete;
  IdleBus& operator=(const IdleBus&) = delete;

  SessionBus& bus() { return bus_; }
  pollfd poll_entry() const { return bus_.poll_entry(); }
  // Milliseconds until something of ours is due on the bus; -1 when nothing is.
  int timeout_ms() const;
  // After the wait: what came on the bus handled, late calls ended. A Failure once the bus has
  // closed or the idle monitor has been gone for longer than a restart of the shell takes.
  void service();

  // Whether a player holds one of our inhibits now.
  bool held() const { return table_.held(); }
  // The last time a player lifted its last inhibit of ours or said the user was active: the
  // idle time counts from there, as from input, so a film's end is not met by a ride at once.
  std::optional<Clock::time_point> last_activity() const { return last_activity_; }
  // Asks the desktop's own inhibitors; `verdict` gets whether any holds, within the answer limit
  // (a desktop that does not answer holds nothing).
  void ask_desktop(std::function<void(bool)> verdict);
  // Whether GNOME's idle monitor has an owner on the bus (the clock may be asked).
  bool monitor_present() const { return !monitor_gone_; }
  // The session's idle time as last known, for GetSessionIdleTime.
  void idle_seen(std::uint64_t idle_ms) {
    idle_ms_ = idle_ms;
    idle_at_ = Clock::now();
  }

 private:
  bool handle(DBusMessage* m);
  bool handle_screensaver(DBusMessage* m);
  void inhibit(DBusMessage* m);
  void uninhibit(DBusMessage* m);
  void watch_owner(const std::string& owner);
  void forget_owner(const std::string& owner);
  void owner_changed(const std::string& name, const std::string& now);
  void activity();

  SessionBus& bus_;
  const RideProcess& ride_;
  bool serving_ = false;
  InhibitTable table_;
  std::vector<std::string> watched_;  // the players whose departure we watch
  std::optional<Clock::time_point> last_activity_;
  std::optional<Clock::time_point> monitor_gone_;
  std::uint64_t idle_ms_ = 0;
  Clock::time_point idle_at_ = Clock::now();
};

}  // namespace gladewend
