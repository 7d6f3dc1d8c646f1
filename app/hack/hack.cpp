#include "hack.h"

#include "failure.h"
#include "hack_presenter.h"
#include "ride_loop.h"
#include "stop_signals.h"

namespace gladewend {

// SDL's video system is never started here: SDL would otherwise open its own connection to
// the X server, which a hack has no use for. Surfaces, blits and image loading need none.
int run_hack(PlateLoad& plate, const HackTarget& target, const RideSettings& settings) {
  try {
    HackPresenter presenter(target.window, settings.delay_us);
    ride(presenter, plate, settings.show_fps);
  } catch (const Failure&) {
    // The window may already be gone when the daemon stops a hack that is still starting.
    if (!stop_requested()) throw;
  }
  return 0;
}

}  // namespace gladewend
