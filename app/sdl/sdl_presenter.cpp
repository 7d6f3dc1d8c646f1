#include "sdl_presenter.h"

#include <cstdlib>
#include <utility>

#include "answer_watch.h"
#include "failure.h"
#include "lost_display.h"
#include "unreached.h"
#include "x_open.h"

namespace gladewend {

namespace {

// Every click dismisses, also the one that gives the window its focus. Set before SDL starts.
std::vector<std::string> with_click_through(std::vector<std::string> unreached) {
  SDL_SetHint(SDL_HINT_MOUSE_FOCUS_CLICKTHROUGH, "1");
  return unreached;
}

// SDL falls back to drivers that show nothing when no display is reachable; a saver there
// would run unseen forever, and so it would on such a driver named by the user. `unreached`:
// why the displays tried before SDL could not be reached, each a phrase.
void require_visible_display(const std::vector<std::string>& unreached) {
  const char* driver = SDL_GetCurrentVideoDriver();
  const std::string name = driver ? driver : "";
  if (name != "offscreen" && name != "dummy") return;
  if (std::getenv("SDL_VIDEODRIVER")) throw Failure("no display available: SDL's '" + name + "' video driver shows nothing");
  if (!unreached.empty()) throw Failure(no_display_line(unreached));
  throw Failure("no display available: SDL found none to show on (only its '" + name +
                "' driver); is DISPLAY or WAYLAND_DISPLAY set?");
}

// Pointer positions are taken on the desktop, so that a move from one monitor's window into the
// next counts like any other. Motion in a window that is no longer ours counts as nothing.
InputEvent classify(const SDL_Event& e, const SaverWindows& windows) {
  switch (e.type) {
    case SDL_KEYDOWN: return {InputEvent::Kind::KeyDown};
    case SDL_MOUSEBUTTONDOWN: return {InputEvent::Kind::ButtonDown};
    case SDL_MOUSEMOTION:
      if (const auto origin = windows.origin(e.motion.windowID)) {
        const PointerPos at = on_desktop(*origin, {e.motion.x, e.motion.y});
        return {InputEvent::Kind::Motion, at.x, at.y};
      }
      return {InputEvent::Kind::Other};
    case SDL_QUIT: return {InputEvent::Kind::Quit};
    // With several windows SDL reports a closed one only as a window event.
    case SDL_WINDOWEVENT:
      return {e.window.event == SDL_WINDOWEVENT_CLOSE ? InputEvent::Kind::Quit : InputEvent::Kind::Other};
    default: return {InputEvent::Kind::Other};
  }
}

// Events that may mean the desktop's displays changed.
bool displays_may_have_changed(const SDL_Event& e) {
  if (e.type == SDL_DISPLAYEVENT) return true;
  return e.type == SDL_WINDOWEVENT &&
         (e.window.event == SDL_WINDOWEVENT_DISPLAY_CHANGED || e.window.event == SDL_WINDOWEVENT_MOVED);
}

}  // namespace

SdlPresenter::SdlPresenter(bool windowed, std::vector<std::string> unreached, std::unique_ptr<FrameClock> clock)
    : clock_(std::move(clock)), session_(with_click_through(std::move(unreached))) {
  require_visible_display(session_.unreached());
  report_lost_x_display();
  const char* driver = SDL_GetCurrentVideoDriver();
  on_x11_ = driver && std::string(driver) == "x11";
  // The windows' first round trips with the X server, bounded like SDL's start.
  std::optional<AnswerWatch> starting;
  if (on_x11_) starting.emplace(x_display_late_line(x_display_name()));
  SDL_ShowCursor(SDL_DISABLE);
  windows_.emplace(windowed);
  windows_->present_black();
}

bool SdlPresenter::screens(std::vector<RideScreen>& list) {
  windows_->screens(list);
  return true;
}

void SdlPresenter::take(const SDL_Event& e, std::vector<InputEvent>& input) {
  if (displays_may_have_changed(e)) windows_->check_displays_soon();
  input.push_back(classify(e, *windows_));
}

void SdlPresenter::pump(std::vector<InputEvent>& input) {
  if (waited_) take(*std::exchange(waited_, std::nullopt), input);
  SDL_Event e;
  while (SDL_PollEvent(&e)) take(e, input);
  windows_->follow_displays();
}

bool SdlPresenter::present() {
  windows_->present();
  presented_ = true;
  return true;
}

bool SdlPresenter::dark() {
  // The dark watch's own connection to the server is opened after the first frame, which it
  // would only delay: a display found dark then shows one frame no one sees.
  if (!on_x11_ || !presented_) return false;
  if (!darkness_) darkness_ = std::make_unique<DarkWatch>();
  windows_->x_windows(x_windows_);
  darkness_->watch(x_windows_);
  return darkness_->dark();
}

void SdlPresenter::idle(int ms) {
  SDL_Event e;
  if (SDL_WaitEventTimeout(&e, ms)) waited_ = e;
}

}  // namespace gladewend
