#include "display_path.h"

#include <algorithm>
#include <cctype>
#include <string>

namespace gladewend {

namespace {

bool set(const char* value) { return value && *value; }

// SDL matches driver names without regard to case.
std::string lower(std::string s) {
  std::transform(s.begin(), s.end(), s.begin(), [](unsigned char c) { return std::tolower(c); });
  return s;
}

}  // namespace

DisplayPath choose_display_path(const char* sdl_videodriver, const char* wayland_display,
                                const char* wayland_socket, const std::function<bool()>& reach) {
  if (!set(sdl_videodriver))
    return (set(wayland_display) || set(wayland_socket)) && reach() ? DisplayPath::Wayland : DisplayPath::Sdl;
  const std::string drivers = lower(sdl_videodriver);
  const auto comma = drivers.find(',');
  if (drivers.substr(0, comma) != "wayland") return DisplayPath::Sdl;
  const bool fallback = comma != std::string::npos && drivers.find_first_not_of(", ", comma) != std::string::npos;
  return !fallback || reach() ? DisplayPath::Wayland : DisplayPath::Sdl;
}

}  // namespace gladewend
