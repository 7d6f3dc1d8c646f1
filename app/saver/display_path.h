#pragma once
// Which way the saver reaches the screen: our own Wayland presenter, or SDL (on X11, or on
// whatever driver the user named).
#include <functional>

namespace gladewend {

enum class DisplayPath { Wayland, Sdl };

// `sdl_videodriver`: the user's SDL_VIDEODRIVER, a driver name or a comma-separated list of
// them (null or empty when unset). `wayland_display`, `wayland_socket`: the variables through
// which the Wayland library finds its compositor (null when unset). `reach` tries to connect to
// that compositor; it is called only when the answer depends on it, at most once.
//
// A compositor named and reachable gets the ride, even where DISPLAY is set too (Xwayland).
// A driver the user named keeps its meaning: "wayland" first in the list is our presenter, which
// says why when it cannot connect, unless the list names another driver to fall back on;
// any other first driver is SDL's.
DisplayPath choose_display_path(const char* sdl_videodriver, const char* wayland_display,
                                const char* wayland_socket, const std::function<bool()>& reach);

}  // namespace gladewend
