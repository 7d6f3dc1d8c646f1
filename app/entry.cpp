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
#include "ride_args.h"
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
// needs, and waits for the bus's answer as long as libdbus lets it (25 s): a bus that takes the
// connection and never answers held the start until the display's answer limit ended it with a
// line that blamed the display. So the modes SDL runs in are kept off the bus, which also keeps
// libdbus from starting a bus daemon where none is named (a tenth of a second before the first
// frame, and a daemon left running after we end). The idle mode uses the bus, never waiting on
// it without a deadline, and hands its rides the session's own address.
void keep_sdl_off_the_bus(Mode mode) { setenv("DBUS_SESSION_BUS_ADDRESS", "disabled:", mode != Mode::Idle); }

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

// The painting a mode shows, chosen (`~` expanded); true when it is a folder of pictures, which is
// looked at once before anything opens: one without a picture is refused at once.
bool choose_painting(const Options& o, PlateChoice& choice) {
  choice = choose_plate(o.plate, std::getenv("XDG_CONFIG_HOME"), std::getenv("HOME"), entry_present);
  if (!chosen_folder(choice, folder_at)) return false;
  if (list_pictures(*choice.path).empty()) throw Failure("no PNG or JPEG picture in folder " + choice.path->string());
  return true;
}

// The idle mode's rides get the painting as resolved here, so that each shows the one looked at
// now; a file is read and decoded once at the idle mode's start.
int run_idle_mode(const Options& o) {
  PlateChoice choice;
  const bool folder = choose_painting(o, choice);
  return run_idle(o.idle_ms, IdlePainting{choice.path, folder},
                  ride_arguments(o.plate ? choice.path : std::nullopt, o.ride));
}

// The modes that ride: the environment made ready before any thread starts (setenv is not safe
// beside a thread that reads the environment), then the plate chosen and set decoding while the
// mode opens its display, in the format the view likely has.
int ride_mode(const Options& o) {
  if (o.mode == Mode::Capture) setenv("SDL_VIDEODRIVER", "dummy", 0);  // a driver the user named stays
  const HackTarget target = o.mode == Mode::Hack ? hack_target(o.hack, std::getenv("XSCREENSAVER_WINDOW")) : HackTarget{};
  PlateChoice choice;
  std::optional<PlateLoad> plate;
  if (choose_painting(o, choice)) {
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
  if (o.mode == Mode::Idle) return run_idle_mode(o);
  return ride_mode(o);
}

}  // namespace

int main(const std::vector<std::string>& argv) {
  try {
    const std::vector<std::string> args(argv.empty() ? argv.begin() : argv.begin() + 1, argv.end());
    const Options options = read_options(args);
    if (options.mode != Mode::Version && options.mode != Mode::Help) {
      allow_screen_blanking();
      keep_sdl_off_the_bus(options.mode);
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
