#include "saver.h"

#include <cstdlib>
#include <memory>
#include <optional>
#include <utility>
#include <string>
#include <vector>

#include "answer_watch.h"
#include "dark_watch.h"
#include "dismissal.h"
#include "display_path.h"
#include "failure.h"
#include "lost_display.h"
#include "plate_convert.h"
#include "ride_loop.h"
#include "saver_windows.h"
#include "sdl_session.h"
#include "unreached.h"
#include "wayland_saver.h"
#include "x_open.h"

namespace gladewend {

namespace {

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

int run_saver(bool windowed, const RideSettings& settings, const std::optional<std::filesystem::path>& plate_path) {
  // Decoded while the display connection starts and the windows map.
  PlateLoad plate(plate_path, pixel_order_for(LIKELY_VIEW_FORMAT));
  std::unique_ptr<WaylandConnection> wayland;
  std::vector<std::string> unreached;
  const DisplayPath path =
      choose_display_path(std::getenv("SDL_VIDEODRIVER"), std::getenv("WAYLAND_DISPLAY"), std::getenv("WAYLAND_SOCKET"), [&] {
        std::string why;
        if (!(wayland = WaylandConnection::try_connect(why))) unreached.push_back(why);
        return wayland != nullptr;
      });
  if (path == DisplayPath::Wayland)
    return run_wayland_saver(wayland ? std::move(wayland) : WaylandConnection::connect(), windowed, plate, settings);
  wayland.reset();
  // Every click dismisses, also the one that gives the window its focus.
  SDL_SetHint(SDL_HINT_MOUSE_FOCUS_CLICKTHROUGH, "1");
  SdlSession sdl(unreached);
  require_visible_display(sdl.unreached());
  report_lost_x_display();
  const char* driver = SDL_GetCurrentVideoDriver();
  const bool on_x11 = driver && std::string(driver) == "x11";
  // The windows' first round trips with the X server, bounded like SDL's start.
  std::optional<AnswerWatch> starting;
  if (on_x11) starting.emplace(x_display_late_line(x_display_name()));
  SDL_ShowCursor(SDL_DISABLE);
  SaverWindows windows(windowed);
  windows.present_black();
  starting.reset();
  DismissalWatch watch;
  // Elsewhere than on X the ride is always drawn.
  std::unique_ptr<DarkWatch> darkness;
  if (on_x11) darkness = std::make_unique<DarkWatch>();
  std::optional<SDL_Event> waited;  // an event the dark wait took from the queue, judged first
  const auto judge = [&](const SDL_Event& e, double since_start) {
    if (displays_may_have_changed(e)) windows.check_displays_soon();
    watch.handle(classify(e, windows), since_start);
  };
  ride({
      .screens =
          [&](std::vector<RideScreen>& list) {
            windows.screens(list);
            return true;
          },
      .keep_running =
          [&](double since_start) {
            if (waited) judge(*std::exchange(waited, std::nullopt), since_start);
            SDL_Event e;
            while (SDL_PollEvent(&e)) judge(e, since_start);
            windows.follow_displays();
            return watch.running;
          },
      .present =
          [&] {
            windows.present();
            return true;
          },
      .plate = &plate,
      .dark =
          [&] {
            if (!darkness) return false;
            darkness->watch(windows.x_windows());
            return darkness->dark();
          },
      // Sleeps in SDL's wait on the display connection, which input ends at once.
      .idle =
          [&](int ms) {
            SDL_Event e;
            if (SDL_WaitEventTimeout(&e, ms)) waited = e;
          },
      .settings = settings,
  });
  return 0;
}

}  // namespace gladewend
