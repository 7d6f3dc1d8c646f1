/*
 * Joins the Wayland windows and the dismissal watch to the ride loop through callbacks that hold
 * `desktop` and `watch` by reference, so both must outlive the call to `ride`.
 */
#include "wayland_saver.h"

#include "dismissal.h"
#include "ride_loop.h"
#include "stop_signals.h"
#include "wayland_desktop.h"

namespace gladewend {

int run_wayland_saver(std::unique_ptr<WaylandConnection> connection, bool windowed, PlateLoad& plate,
                      const RideSettings& settings) {
  catch_stop_signals();
  WaylandDesktop desktop(std::move(connection), windowed);
  DismissalWatch watch;
  ride({
      .screens =
          [&](std::vector<RideScreen>& list) {
            list.clear();
            for (const WaylandScreen& s : desktop.screens()) list.push_back({s.id, s.surface, s.may_draw});
            return true;
          },
      .keep_running =
          [&](double since_start) {
            desktop.pump();
            for (const InputEvent& e : desktop.take_input()) watch.handle(e, since_start);
            // A stop signal ends the ride as a dismissal does, by a false answer, so `ride`
            // returns and `desktop` is destroyed in the normal way.
            return watch.running && !stop_requested();
          },
      .present =
          [&] {
            desktop.present();
            return true;
          },
      .plate = &plate,
      .settings = settings,
  });
  return 0;
}

}  // namespace gladewend
