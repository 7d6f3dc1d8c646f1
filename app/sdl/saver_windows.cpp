#include "saver_windows.h"

#include <SDL_syswm.h>

#include <algorithm>
#include <cstdlib>
#include <string>

#include "failure.h"
#include "identity.h"
#include "sdl_handles.h"
#include "window_title.h"

namespace gladewend {

namespace {

// How often the desktop's displays are read: a display that comes is covered within a second.
constexpr Uint64 DISPLAY_POLL_MS = 500;

// SDL's X11 backend writes the title through the locale, and this program keeps the "C" one,
// in which the caption's em dash is lost: on X the title is written again, in UTF-8.
void set_caption(SDL_Window* window) {
  SDL_SetWindowTitle(window, identity::CAPTION);
  SDL_SysWMinfo info;
  SDL_VERSION(&info.version);
  if (SDL_GetWindowWMInfo(window, &info) && info.subsystem == SDL_SYSWM_X11)
    set_window_title(info.info.x11.display, info.info.x11.window, identity::CAPTION);
}

WindowPtr checked(SDL_Window* window) {
  if (!window) sdl_failure("cannot open the display");
  set_caption(window);
  return WindowPtr(window);
}

bool sdl_knows(const DisplayRect& rect) {
  const auto known = sdl_displays();
  return std::find(known.begin(), known.end(), rect) != known.end();
}

// Full screen on the display at `rect`: covers it at its current mode rather than switching
// video modes. SDL places a full-screen window only on a display it knows; a display that came
// after SDL started gets a borderless window of its exact rectangle, kept above the others.
// So does every display when no window manager runs: nobody would act on the full-screen
// request, and SDL waits a tenth of a second for an answer before the first frame can show.
SDL_Window* window_on(const DisplayRect& r, bool managed) {
  const bool full = managed && sdl_knows(r);
  const Uint32 flags = SDL_WINDOW_BORDERLESS | (full ? SDL_WINDOW_FULLSCREEN_DESKTOP : SDL_WINDOW_ALWAYS_ON_TOP);
  return SDL_CreateWindow(identity::CAPTION, r.x, r.y, r.w, r.h, flags);
}

}  // namespace

SaverWindows::SaverWindows(bool windowed) : windowed_(windowed) {
  if (windowed) {
    const DisplayRect& r = WINDOWED;
    setenv("SDL_VIDEO_WINDOW_POS", (std::to_string(r.x) + "," + std::to_string(r.y)).c_str(), 1);
    shown_.push_back({0, checked(SDL_CreateWindow(identity::CAPTION, r.x, r.y, r.w, r.h, 0))});
    return;
  }
  std::vector<DisplayRect> displays = desktop_.now();
  if (displays.empty()) displays = sdl_displays();
  const bool managed = desktop_.window_manager();
  for (const DisplayRide& d : follower_.follow(displays).open)
    shown_.push_back({d.id, checked(window_on(d.rect, managed))});
  if (shown_.empty()) sdl_failure("cannot read the desktop's displays");
  next_check_ = SDL_GetTicks64() + DISPLAY_POLL_MS;
}

void SaverWindows::open(const DisplayRide& ride) {
  // A window that cannot be opened now is tried again at the next look at the displays; the
  // other monitors ride on meanwhile.
  if (SDL_Window* window = window_on(ride.rect, desktop_.window_manager())) {
    set_caption(window);
    shown_.push_back({ride.id, WindowPtr(window)});
  } else {
    follower_.forget(ride.id);
  }
}

void SaverWindows::screens(std::vector<RideScreen>& list) const {
  list.clear();
  for (const Shown& s : shown_) list.push_back({s.id, window_surface(s.window.get())});
}

void SaverWindows::present() const {
  for (const Shown& s : shown_)
    if (SDL_UpdateWindowSurface(s.window.get()) != 0) sdl_failure("cannot present the frame");
}

void SaverWindows::present_black() const {
  for (const Shown& s : shown_) {
    SDL_Surface* surface = window_surface(s.window.get());
    SDL_FillRect(surface, nullptr, SDL_MapRGB(surface->format, 0, 0, 0));
  }
  present();
}

void SaverWindows::x_windows(std::vector<unsigned long>& out) const {
  out.clear();
  for (const Shown& s : shown_) {
    SDL_SysWMinfo info;
    SDL_VERSION(&info.version);
    if (SDL_GetWindowWMInfo(s.window.get(), &info) && info.subsystem == SDL_SYSWM_X11) out.push_back(info.info.x11.window);
  }
}

std::optional<PointerPos> SaverWindows::origin(Uint32 window_id) const {
  for (const Shown& s : shown_)
    if (SDL_GetWindowID(s.window.get()) == window_id) {
      PointerPos at{};
      SDL_GetWindowPosition(s.window.get(), &at.x, &at.y);
      return at;
    }
  return std::nullopt;
}

void SaverWindows::follow_displays() {
  const Uint64 now = SDL_GetTicks64();
  if (windowed_ || (!check_now_ && now < next_check_)) return;
  check_now_ = false;
  next_check_ = now + DISPLAY_POLL_MS;
  const RideChange change = follower_.follow(desktop_.now());
  // New displays first: the desktop is never left without a window of ours in between.
  for (const DisplayRide& d : change.open) open(d);
  std::erase_if(shown_, [&](const Shown& s) {
    return std::find(change.close.begin(), change.close.end(), s.id) != change.close.end();
  });
  if (change.close.empty() || shown_.empty()) return;
  // The window that had the keyboard may be the one gone, and with no window manager nobody
  // else hands it on: a key would then reach no window of ours.
  SDL_Window* front = shown_.front().window.get();
  SDL_RaiseWindow(front);
  SDL_SetWindowInputFocus(front);
}

}  // namespace gladewend
