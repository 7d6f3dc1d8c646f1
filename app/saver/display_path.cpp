/*
 * Settles the choice from the strings alone where it can; `reach` stands last in each condition,
 * so short-circuiting spares the connection attempt.
 */
#include "display_path.h"

#include <string>

#include "lower.h"

namespace gladewend {

namespace {

bool set(const char* value) { return value && *value; }

}  // namespace

DisplayPath choose_display_path(const char* sdl_videodriver, const char* wayland_display,
                                const char* wayland_socket, const std::function<bool()>& reach) {
  if (!set(sdl_videodriver))
    return (set(wayland_display) || set(wayland_socket)) && reach() ? DisplayPath::Wayland : DisplayPath::Sdl;
  const std::string drivers = lower(sdl_videodriver);  // SDL matches driver names without regard to case
  const auto comma = drivers.find(',');
  if (drivers.substr(0, comma) != "wayland") return DisplayPath::Sdl;
  // "wayland,x11" names a fallback, so `reach` decides; "wayland" or "wayland, " names none and
  // gives Wayland without asking.
  const bool fallback = comma != std::string::npos && drivers.find_first_not_of(", ", comma) != std::string::npos;
  return !fallback || reach() ? DisplayPath::Wayland : DisplayPath::Sdl;
}

}  // namespace gladewend
