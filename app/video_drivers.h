#pragma once
// Which of SDL's video drivers are worth trying on this machine.

namespace gladewend {

// Without XDG_RUNTIME_DIR, and with no absolute WAYLAND_DISPLAY or inherited WAYLAND_SOCKET,
// no Wayland compositor can be reached, and the Wayland library says so on standard error when
// SDL tries: SDL is then told to try its other drivers only, in its own order. Nothing changes
// when the user chose a driver (SDL_VIDEODRIVER) or Wayland may be there. Call before SDL_Init.
void skip_unreachable_wayland();

}  // namespace gladewend
