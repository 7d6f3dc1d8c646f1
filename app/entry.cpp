#include "entry.h"

#include <SDL_hints.h>

#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <exception>
#include <new>
#include <optional>

#include "capture.h"
#include "constants.h"
#include "failure.h"
#include "hack.h"
#include "idle_mode.h"
#include "one_line.h"
#include "plate_choice.h"
#include "plate_folder.h"
#include "plate_convert.h"
#include "options.h"
#include "saver.h"
#include "usage.h"

namespace gladewend {

std::string version_line() { return std::string(APP) + " " + VERSION + " — " + identity::MAKER; }

namespace {

// SDL keeps the display awake while it has a window open; a screen saver must let it sleep.
// Set over any value in the environment, before any mode starts SDL.
void allow_screen_blanking() {
  SDL_SetHintWithPriority(SDL_HINT_VIDEO_ALLOW_SCREENSAVER, "1", SDL_HINT_OVERRIDE);
}

// SDL's start looks for an input-method service on the session bus, which a screen saver never
// needs. Where no bus is named in the environment (a bare X session, a daemon started without
// one), libdbus would otherwise start a bus daemon for us: a tenth of a second before the first
// frame, and a daemon left running after we end. A bus that is named stays in use.
void start_no_session_bus() { setenv("DBUS_SESSION_BUS_ADDRESS", "disabled:", 0); }

// SDL_VIDEODRIVER set but empty means what unset means, to us and to SDL alike (SDL's own
// hints would otherwise not override it, and it would try every driver it has).
void forget_empty_video_driver() {
  if (const char* driver = std::getenv("SDL_VIDEODRIVER"); driver && !*driver) unsetenv("SDL_VIDEODRIVER");
}

// The program's own handlers for SIGTERM and SIGINT are in place from its start; SDL is told to
// leave them alone.
void keep_our_stop_handlers() { SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1"); }

// A full disk or a closed terminal must not pass for success. A reader that went away (a pipe
// closed early) ends the program by SIGPIPE before this is reached, as for any other program.
int print(const std::string& text) {
  errno = 0;
  const bool written = std::fputs(text.c_str(), stdout) >= 0;
  if (std::fflush(stdout) != 0 || !written)
    throw Failure(std::string("cannot write to standard output: ") + std::strerror(errno ? errno : EIO));
  return 0;
}

// Paths and ids come from outside; whatever bytes they hold, the report stays one line.
void report(const char* message) { std::fprintf(stderr, "%s\n", one_line(message).c_str()); }

// The modes that ride: the environment made ready before any thread starts (setenv is not safe
// beside a thread that reads the environment), then the plate chosen and set decoding while the
// mode opens its display, in the format the view likely has. A folder of pictures is looked at
// once before anything opens: one without a picture is refused at once.
int ride_mode(const Options& o) {
  if (o.mode == Mode::Capture) setenv("SDL_VIDEODRIVER", "dummy", 0);  // a driver the user named stays
  const HackTarget target = o.mode == Mode::Hack ? hack_target(o.hack, std::getenv("XSCREENSAVER_WINDOW")) : HackTarget{};
  const PlateChoice choice = choose_plate(o.plate, std::getenv("XDG_CONFIG_HOME"), std::getenv("HOME"), entry_present);
  std::optional<PlateLoad> plate;
  if (chosen_folder(choice, folder_at)) {
    if (list_pictures(*choice.path).empty())
      throw Failure("no PNG or JPEG picture in folder " + choice.path->string());
    // Capture takes the pictures in name order, so that its frames are the same in every run.
    plate.emplace(*choice.path, plate_format(LIKELY_VIEW_FORMAT),
                  FolderRide{o.mode == Mode::Capture, [](const std::string& line) { report(line.c_str()); }});
  } else {
    plate.emplace(choice.path, plate_format(LIKELY_VIEW_FORMAT));
  }
  if (o.mode == Mode::Capture) return run_capture(*plate, o.capture);
  if (o.mode == Mode::Hack) return run_hack(*plate, target, o.ride);
  return run_saver(*plate, o.windowed, o.ride);
}

int run(const Options& o) {
  if (o.mode == Mode::Version) return print(version_line() + "\n");
  if (o.mode == Mode::Help) return print(usage_text());
  // The one place a command line is refused, before anything starts.
  if (!o.error.empty()) throw Failure(o.error, USAGE_STATUS);
  if (o.mode == Mode::Idle) return run_idle(o.idle_ms, o.idle_ride_args);
  return ride_mode(o);
}

}  // namespace

int main(const std::vector<std::string>& argv) {
  try {
    const std::vector<std::string> args(argv.empty() ? argv.begin() : argv.begin() + 1, argv.end());
    const Options options = read_options(args);
    if (options.mode != Mode::Version && options.mode != Mode::Help) {
      allow_screen_blanking();
      start_no_session_bus();
      forget_empty_video_driver();
      keep_our_stop_handlers();
    }
    return run(options);
  } catch (const Failure& f) {
    report(f.what());
    return f.status;
  } catch (const std::bad_alloc&) {
    report("out of memory");
  } catch (const std::exception& e) {
    report(e.what());
  }
  return 1;
}

}  // namespace gladewend
