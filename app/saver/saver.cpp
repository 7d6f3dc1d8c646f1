#include "saver.h"

#include <cstdlib>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "dismissal.h"
#include "display_path.h"
#include "paced_clock.h"
#include "ride_loop.h"
#include "sdl_presenter.h"
#include "wayland_connection.h"
#include "wayland_desktop.h"

namespace gladewend {

namespace {

// Our own presenter on a Wayland desktop, else SDL's windows; the compositor is asked at most
// once, and why it could not be reached is named if SDL finds no display either.
std::unique_ptr<Presenter> open_presenter(bool windowed, const RideSettings& settings) {
  std::unique_ptr<WaylandConnection> wayland;
  std::vector<std::string> unreached;
  const DisplayPath path =
      choose_display_path(std::getenv("SDL_VIDEODRIVER"), std::getenv("WAYLAND_DISPLAY"), std::getenv("WAYLAND_SOCKET"), [&] {
        std::string why;
        if (!(wayland = WaylandConnection::try_connect(why))) unreached.push_back(why);
        return wayland != nullptr;
      });
  auto clock = std::make_unique<PacedClock>(settings.delay_us);
  if (path == DisplayPath::Wayland)
    return std::make_unique<WaylandDesktop>(wayland ? std::move(wayland) : WaylandConnection::connect(), windowed,
                                            std::move(clock));
  wayland.reset();
  return std::make_unique<SdlPresenter>(windowed, std::move(unreached), std::move(clock));
}

}  // namespace

int run_saver(PlateLoad& plate, bool windowed, const RideSettings& settings) {
  const std::unique_ptr<Presenter> presenter = open_presenter(windowed, settings);
  DismissalWatch watch;
  ride(*presenter, plate, settings.show_fps, [&](const std::vector<InputEvent>& input, double since_start) {
    for (const InputEvent& e : input) watch.handle(e, since_start);
    return watch.running;
  });
  return 0;
}

}  // namespace gladewend
