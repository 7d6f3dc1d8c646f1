#pragma once
// Which X window hack mode draws into, from its options and the environment. Pure: no X here.
#include <optional>
#include <string>

namespace gladewend {

// Where hack mode was told to draw, as typed.
struct HackArgs {
  enum class Target { Root, WindowId };
  Target target = Target::Root;
  std::optional<std::string> id;  // with WindowId: the argument right after the option, if any
  bool operator==(const HackArgs&) const = default;
};

// An X window id, or no window meaning the screen's root window.
struct HackTarget {
  std::optional<unsigned long> window;
  bool operator==(const HackTarget&) const = default;
};

// The one line that refuses a -window-id whose id is missing or malformed; none for any other.
std::optional<std::string> window_id_error(const HackArgs& args);

// -window-id names its window (one that names none is the command line's fault: a Failure with
// status 2, which read_options has refused already); -root names the one in XSCREENSAVER_WINDOW
// (`daemon_window`, null when unset; an empty value counts as unset), else the root window. A
// malformed id there is a Failure with status 1.
HackTarget hack_target(const HackArgs& args, const char* daemon_window);

}  // namespace gladewend
