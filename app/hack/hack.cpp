#include "hack.h"

#include <time.h>

#include "dark_watch.h"
#include "failure.h"
#include "foreign_window.h"
#include "ride_loop.h"
#include "plate_convert.h"
#include "stop_signals.h"

namespace gladewend {

namespace {

// Thrown from inside the frame loop when the daemon has ended the run: leaves the frame in hand
// undrawn or unpresented, since its window is gone or about to go.
struct RunEnded {};

}  // namespace

// SDL's video system is never started here: SDL would otherwise open its own connection to
// the X server, which a hack has no use for. Surfaces, blits and image loading need none.
int run_hack(const HackTarget& target) {
  catch_stop_signals();
  // Decoded while the daemon's window is opened.
  PlateLoad plate(std::nullopt, pixel_order_for(LIKELY_VIEW_FORMAT));
  try {
    ForeignWindow window(target.window);
    DarkWatch darkness;
    // A daemon sends SIGTERM and destroys the window at the same moment, in either order: the
    // flag is read before and after every draw, and a window gone is an end like the signal.
    ride({
        .screens =
            [&] {
              SDL_Surface* s = window.surface();
              if (!s) throw RunEnded{};
              return std::vector<RideScreen>{{0, s}};
            },
        .keep_running =
            [](double) {
              if (stop_requested()) throw RunEnded{};
              return true;
            },
        .present =
            [&] {
              if (stop_requested() || !window.present()) throw RunEnded{};
            },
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
    });
  } catch (const RunEnded&) {
  } catch (const Failure&) {
    // The window may already be gone when the daemon stops a hack that is still starting.
    if (!stop_requested()) throw;
  }
  return 0;
}

}  // namespace gladewend
