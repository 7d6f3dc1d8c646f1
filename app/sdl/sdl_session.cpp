#include "sdl_session.h"

#include <cstdlib>
#include <optional>
#include <string>
#include <utility>

#include "answer_watch.h"
#include "failure.h"
#include "quiet_stderr.h"
#include "sdl_handles.h"
#include "unreached.h"
#include "video_drivers.h"
#include "x_open.h"
#include "x_probe.h"

namespace gladewend {

namespace {

// Whether SDL may start on X11: no driver named, or x11 named first.
bool may_choose_x11() {
  const char* drivers = SDL_GetHint(SDL_HINT_VIDEODRIVER);
  if (!drivers || !*drivers) return true;
  const std::string first = std::string(drivers).substr(0, std::string(drivers).find(','));
  return SDL_strcasecmp(first.c_str(), "x11") == 0;
}

// SDL's start on X opens an input method in the user's locale, and for a UTF-8 locale Xlib then
// reads and parses the locale's whole table of compose sequences: some 10 ms of processor time
// before the first frame, measured. The ride takes keys only as presses that end it, never as
// text, so SDL starts in the C locale, whose table is nearly empty; LC_ALL is put back as it was
// as soon as SDL has started. (This program never sets a locale of its own: it runs in C.)
class CLocaleWhileSdlStarts {
 public:
  CLocaleWhileSdlStarts() {
    if (const char* all = std::getenv("LC_ALL")) saved_ = all;
    setenv("LC_ALL", "C", 1);
  }
  ~CLocaleWhileSdlStarts() {
    if (saved_) setenv("LC_ALL", saved_->c_str(), 1);
    else unsetenv("LC_ALL");
  }
  CLocaleWhileSdlStarts(const CLocaleWhileSdlStarts&) = delete;
  CLocaleWhileSdlStarts& operator=(const CLocaleWhileSdlStarts&) = delete;

 private:
  std::optional<std::string> saved_;
};

}  // namespace

SdlSession::SdlSession(std::vector<std::string> unreached) : unreached_(std::move(unreached)) {
  const bool on_x11 = may_choose_x11();
  keep_sdl_off_wayland();
  // The frames are drawn in software into the window's own surface, which SDL then shows as it
  // is (on X through shared memory). SDL would otherwise show it through a texture of a 3D
  // renderer, which without a GPU (a software GL, Xvfb, a virtual machine) costs several times
  // the frame itself: with it, the saver at 1920x1080 took half a core, and its first surface
  // half a second. Must precede the first request for a window's surface.
  SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
  const char* display = std::getenv("DISPLAY");
  std::optional<AnswerWatch> watch;
  bool refused = false;
  XProbe probe;  // held until SDL has its own connection
  if (on_x11 && display && *display) {
    probe = probe_x_display(display);
    if (!probe.answered) {
      unreached_.push_back(probe.why);
      throw Failure(no_display_line(unreached_));
    }
    refused = !probe.why.empty();
    if (refused) unreached_.push_back(probe.why);
    watch.emplace(x_display_late_line(display));
  }
  // A server that refused the probe refuses Xlib too, which would print the refusal itself.
  const QuietStderr quiet(refused);
  const CLocaleWhileSdlStarts c_locale;
  if (SDL_Init(SDL_INIT_VIDEO) != 0) sdl_failure("cannot start the video system");
}

SdlSession::~SdlSession() {
  SDL_Quit();
}

SDL_Surface* window_surface(SDL_Window* window) {
  SDL_ClearError();
  SDL_Surface* screen = SDL_GetWindowSurface(window);
  if (screen) return screen;
  // Some of SDL's drivers have no software surface at all and fail without a reason.
  if (!*SDL_GetError()) {
    int w = 0, h = 0;
    SDL_GetWindowSize(window, &w, &h);
    const char* driver = SDL_GetCurrentVideoDriver();
    throw Failure("cannot get the window's surface: SDL's '" + std::string(driver ? driver : "?") +
                  "' video driver gave no software surface for a " + std::to_string(w) + "x" + std::to_string(h) +
                  " window, and no reason");
  }
  sdl_failure("cannot get the window's surface");
}

}  // namespace gladewend
