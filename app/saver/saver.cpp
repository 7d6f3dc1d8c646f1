#include "saver.h"

#include <cstdlib>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "dismissal.h"
#include "display_path.h"
#include "plate_convert.h"
#include "presenter.h"
#include "ride_loop.h"
#include "sdl_presenter.h"
#include "stop_signals.h"
#include "wayland_connection.h"
#include "wayland_desktop.h"

namespace gladewend {

namespace {

// Our own presenter on a Wayland desktop, else SDL's windows; the compositor is asked at most
// once, and why it could not be reached is named if SDL finds no display either.
std::unique_ptr<Presenter> open_presenter(bool windowed) {
  std::unique_ptr<WaylandConnection> wayland;
  std::vector<std::string> unreached;
  const DisplayPath path =
      choose_display_path(std::getenv("SDL_VIDEODRIVER"), std::getenv("WAYLAND_DISPLAY"), std::getenv("WAYLAND_SOCKET"), [&] {
        std::string why;
        if (!(wayland = WaylandConnection::try_connect(why))) unreached.push_back(why);
        return wayland != nullptr;
      });
  if (path == DisplayPath::Wayland)
    return std::make_unique<WaylandDesktop>(wayland ? std::move(wayland) : WaylandConnection::connect(), windowed);
  wayland.reset();
  return std::make_unique<SdlPresenter>(windowed, std::move(unreached));
}

}  // namespace

int run_saver(bool windowed, const RideSettings& settings, const std::optional<std::filesystem::path>& plate_path) {
  // Decoded while the display connection starts and the windows map.
  PlateLoad plate(plate_path, pixel_order_for(LIKELY_VIEW_FORMAT));
  // Whichever backend shows the ride, SIGTERM and SIGINT end it the same way: at once, by the
  // handlers in place since the program's first instruction (caught again here, which changes
  // nothing there), or after the frame where a stop is only recorded.
  catch_stop_signals();
  const std::unique_ptr<Presenter> presenter = open_presenter(windowed);
  DismissalWatch watch;
  std::vector<InputEvent> input;  // kept from frame to frame
  ride({
      .screens =
          [&](std::vector<RideScreen>& list) {
            presenter->screens(list);
            return true;
          },
      .keep_running =
          [&](double since_start) {
            input.clear();
            presenter->pump(input);
            for (const InputEvent& e : input) watch.handle(e, since_start);
            return watch.running && !stop_requested();
          },
      .present =
          [&] {
            presenter->present();
            return true;
          },
      .plate = &plate,
      .dark = [&] { return presenter->dark(); },
      .idle = [&](int ms) { presenter->idle(ms); },
      .settings = settings,
  });
  return 0;
}

}  // namespace gladewend
