#pragma once
// The graphics system for the length of one mode: started on construction, shut down on
// destruction (also when a failure unwinds through the mode).
#include <SDL.h>

#include <memory>
#include <string>
#include <vector>

namespace gladewend {

class SdlSession {
 public:
  // Where SDL may choose its X11 driver and DISPLAY is set, the X server is asked for its answer
  // first, and SDL's start runs under the answer limit. A Failure with the one "no display
  // available" line, naming the displays in `unreached` (phrases: why each display tried
  // before could not be reached) and the X server, when that server cannot be reached or does
  // not answer.
  explicit SdlSession(std::vector<std::string> unreached = {});
  ~SdlSession();
  SdlSession(const SdlSession&) = delete;
  SdlSession& operator=(const SdlSession&) = delete;

  // The displays that could not be reached before SDL started, and an X server's refusal.
  const std::vector<std::string>& unreached() const { return unreached_; }

 private:
  std::vector<std::string> unreached_;
};

struct WindowDestroy {
  void operator()(SDL_Window* w) const { SDL_DestroyWindow(w); }
};
using WindowPtr = std::unique_ptr<SDL_Window, WindowDestroy>;

// The window's surface, which a mode draws into; a Failure when there is none.
SDL_Surface* window_surface(SDL_Window* window);

}  // namespace gladewend
