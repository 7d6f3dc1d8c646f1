#include "saver.h"

#include <cstdlib>
#include <string>

#include "dismissal.h"
#include "failure.h"
#include "ride_loop.h"
#include "sdl_session.h"

namespace gladewend {

namespace {

constexpr const char* CAPTION = "Glade Wend — 583 Software";
constexpr int WINDOW_W = 1100, WINDOW_H = 640;  // pixels
constexpr int WINDOW_X = 60, WINDOW_Y = 40;     // pixels from the desktop's top-left corner

// SDL falls back to drivers that show nothing when no display is reachable; a saver there
// would run unseen forever. Such a driver is used only when asked for by name.
void require_visible_display() {
  const char* driver = SDL_GetCurrentVideoDriver();
  const std::string name = driver ? driver : "";
  if ((name == "offscreen" || name == "dummy") && !std::getenv("SDL_VIDEODRIVER"))
    throw Failure("no display available: SDL found none to show on (only its '" + name +
                  "' driver); is DISPLAY or WAYLAND_DISPLAY set?");
}

WindowPtr open_display(bool windowed) {
  SDL_Window* window = nullptr;
  if (windowed) {
    setenv("SDL_VIDEO_WINDOW_POS", "60,40", 1);
    window = SDL_CreateWindow(CAPTION, WINDOW_X, WINDOW_Y, WINDOW_W, WINDOW_H, 0);
  } else {
    SDL_DisplayMode desktop;
    if (SDL_GetDesktopDisplayMode(0, &desktop) != 0) sdl_failure("cannot read the desktop's size");
    // Covers the desktop at its current mode rather than switching video modes.
    window = SDL_CreateWindow(CAPTION, SDL_WINDOWPOS_UNDEFINED, SDL_WINDOWPOS_UNDEFINED, desktop.w,
                              desktop.h, SDL_WINDOW_FULLSCREEN_DESKTOP);
  }
  if (!window) sdl_failure("cannot open the display");
  SDL_SetWindowTitle(window, CAPTION);
  return WindowPtr(window);
}

InputEvent classify(const SDL_Event& e) {
  switch (e.type) {
    case SDL_KEYDOWN: return {InputEvent::Kind::KeyDown};
    case SDL_MOUSEBUTTONDOWN: return {InputEvent::Kind::ButtonDown};
    case SDL_MOUSEMOTION: return {InputEvent::Kind::Motion, e.motion.x, e.motion.y};
    case SDL_QUIT: return {InputEvent::Kind::Quit};
    default: return {InputEvent::Kind::Other};
  }
}

}  // namespace

int run_saver(bool windowed) {
  // Every click dismisses, also the one that gives the window its focus.
  SDL_SetHint(SDL_HINT_MOUSE_FOCUS_CLICKTHROUGH, "1");
  SdlSession sdl;
  require_visible_display();
  SDL_ShowCursor(SDL_DISABLE);
  WindowPtr window = open_display(windowed);
  DismissalWatch watch;
  ride({
      // A window manager may resize the window after it opened; the ride follows the new size.
      .screen = [&] { return window_surface(window.get()); },
      .keep_running =
          [&](double since_start) {
            SDL_Event e;
            while (SDL_PollEvent(&e)) watch.handle(classify(e), since_start);
            return watch.running;
          },
      .present =
          [&] {
            if (SDL_UpdateWindowSurface(window.get()) != 0) sdl_failure("cannot present the frame");
          },
  });
  return 0;
}

}  // namespace gladewend
