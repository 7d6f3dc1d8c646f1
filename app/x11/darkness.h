#pragma once
// Whether anything the ride draws can be seen: from what the display server reports about its
// own screen saver, the monitors' power and the windows that show the ride. No SDL, no X here.
#include <vector>

namespace gladewend {

// The monitors' power state as display power management (DPMS) reports it; On where the server
// has no such management or has it switched off.
enum class PowerLevel { On, Standby, Suspend, Off };

struct WindowSight {
  bool mapped = true;
  bool fully_obscured = false;
};

struct DisplayState {
  bool saver_on = false;  // the server's own screen saver blanks the screen or shows its pattern
  PowerLevel power = PowerLevel::On;
  std::vector<WindowSight> windows;  // every window that shows the ride
};

// Dark: the server's screen saver is on, the monitors are powered down, or no window of the
// ride can be seen (each unmapped or covered whole). With no window known, only the first two
// count.
bool is_dark(const DisplayState& state);

}  // namespace gladewend
