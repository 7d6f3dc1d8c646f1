#pragma once
// Which of SDL's video drivers the SDL path of the saver may use.

namespace gladewend {

// Wayland desktops are served by our own presenter; SDL is used there only where no compositor
// could be reached, and its own Wayland driver would then only print the Wayland library's
// complaint. Unless the user chose a driver (SDL_VIDEODRIVER), SDL is told to try its other
// drivers only, in its own order. Call before SDL_Init.
void keep_sdl_off_wayland();

}  // namespace gladewend
