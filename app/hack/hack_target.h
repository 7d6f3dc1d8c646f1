#pragma once
// Which X window hack mode draws into, from its options and the environment. Pure: no X here.
#include <optional>
#include <string>

#include "options.h"

namespace gladewend {

// An X window id, or no window meaning the screen's root window.
struct HackTarget {
  std::optional<unsigned long> window;
  bool operator==(const HackTarget&) const = default;
};

// Decimal digits, or 0x / 0X and hexadecimal digits; nothing around them. X resource ids are
// never 0 and use the low 29 bits only, so anything else names no window.
std::optional<unsigned long> parse_window_id(const std::string& text);

// -window-id names its window; -root names the one in XSCREENSAVER_WINDOW (`daemon_window`,
// null when unset; an empty value counts as unset), else the root window. A missing or
// malformed id is a Failure with status 1.
HackTarget hack_target(const HackArgs& args, const char* daemon_window);

// An id as the daemons write it, for messages: 0x1a00007.
std::string window_name(unsigned long window);

}  // namespace gladewend
