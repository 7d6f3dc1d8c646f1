#pragma once
// The graphics system for the length of one mode: started on construction, shut down on
// destruction (also when a failure unwinds through the mode).
#include <SDL.h>

#include <memory>

namespace gladewend {

class SdlSession {
 public:
  SdlSession();
  ~SdlSession();
  SdlSession(const SdlSession&) = delete;
  SdlSession& operator=(const SdlSession&) = delete;
};

struct WindowDestroy {
  void operator()(SDL_Window* w) const { SDL_DestroyWindow(w); }
};
using WindowPtr = std::unique_ptr<SDL_Window, WindowDestroy>;

// The window's surface, which a mode draws into; a Failure when there is none.
SDL_Surface* window_surface(SDL_Window* window);

}  // namespace gladewend
