#pragma once
// Which of SDL's video drivers are worth trying on this machine.

namespace gladewend {

// Whether a Wayland compositor could be reached at all, from the Wayland library's variables
// (null when unset): an inherited WAYLAND_SOCKET, or a socket named by WAYLAND_DISPLAY inside
// XDG_RUNTIME_DIR, or by itself when it is an absolute path.
bool wayland_reachable(const char* wayland_socket, const char* runtime_dir, const char* wayland_display);

// Where no Wayland compositor can be reached, the Wayland library says so on standard error
// when SDL tries it: SDL is then told to try its other drivers only, in its own order. Nothing
// changes when the user chose a driver (SDL_VIDEODRIVER). Call before SDL_Init.
void skip_unreachable_wayland();

}  // namespace gladewend
