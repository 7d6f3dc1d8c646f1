#include "hack.h"

#include <csignal>

#include "foreign_window.h"
#include "ride_loop.h"

namespace gladewend {

namespace {

volatile std::sig_atomic_t stop_requested = 0;

void request_stop(int) { stop_requested = 1; }

// The daemon ends a hack with SIGTERM; a hack started by hand ends with ^C. Either way the
// frame in hand is finished and the program leaves with status 0.
void catch_stop_signals() {
  struct sigaction action {};
  action.sa_handler = request_stop;
  sigemptyset(&action.sa_mask);
  sigaction(SIGTERM, &action, nullptr);
  sigaction(SIGINT, &action, nullptr);
}

}  // namespace

// SDL's video system is never started here: SDL would otherwise open its own connection to
// the X server, which a hack has no use for. Surfaces, blits and image loading need none.
int run_hack(const HackTarget& target) {
  catch_stop_signals();
  ForeignWindow window(target.window);
  ride({
      .screens = [&] { return std::vector<RideScreen>{{0, window.surface()}}; },
      .keep_running = [](double) { return stop_requested == 0; },
      .present = [&] { window.present(); },
  });
  return 0;
}

}  // namespace gladewend
