#include "hack.h"

#include <time.h>

#include "dark_watch.h"
#include "failure.h"
#include "foreign_window.h"
#include "ride_loop.h"
#include "plate_convert.h"
#include "stop_signals.h"

namespace gladewend {

// SDL's video system is never started here: SDL would otherwise open its own connection to
// the X server, which a hack has no use for. Surfaces, blits and image loading need none.
int run_hack(const HackTarget& target, const RideSettings& settings,
             const std::optional<std::filesystem::path>& plate_path) {
  catch_stop_signals();
  // Decoded while the daemon's window is opened.
  PlateLoad plate(plate_path, pixel_order_for(LIKELY_VIEW_FORMAT));
  try {
    ForeignWindow window(target.window);
    DarkWatch darkness;
    // A daemon sends SIGTERM and destroys the window at the same moment, in either order: the
    // flag is read before and after every draw, and a window gone is an end like the signal.
    // Either leaves the frame in hand undrawn or unpresented.
    ride({
        .screens =
            [&](std::vector<RideScreen>& list) {
              SDL_Surface* s = stop_requested() ? nullptr : window.surface();
              list.assign(1, RideScreen{0, s});
              return s != nullptr;
            },
        // Read while the plate decodes; afterwards `screens` and `present` end the run at once.
        .keep_running = [](double) { return !stop_requested(); },
        .present = [&] { return !stop_requested() && window.present(); },
        .plate = &plate,
        .dark =
            [&] {
              darkness.watch({window.id()});
              return darkness.dark();
            },
        // A stop signal cuts the sleep short.
        .idle =
            [](int ms) {
              const timespec pause{0, static_cast<long>(ms) * 1000000};
              nanosleep(&pause, nullptr);
            },
        .settings = settings,
    });
  } catch (const Failure&) {
    // The window may already be gone when the daemon stops a hack that is still starting.
    if (!stop_requested()) throw;
  }
  return 0;
}

}  // namespace gladewend
