#include "options.h"

#include <algorithm>

#include "idle_time.h"
#include "lower.h"
#include "option_forms.h"

namespace gladewend {

namespace {

// The first -window-id wins over -root: a daemon that names a window means that one. Fills
// `hack` and says yes when either is there.
bool read_hack_args(const std::vector<std::string>& args, const std::vector<std::string>& lowered, HackArgs& hack) {
  for (std::size_t i = 0; i < lowered.size(); ++i) {
    if (lowered[i] != "-window-id" && lowered[i] != "--window-id") continue;
    hack.target = HackArgs::Target::WindowId;
    if (i + 1 < args.size()) hack.id = args[i + 1];
    return true;
  }
  for (const std::string& a : lowered)
    if (a == "-root" || a == "--root") return true;
  return false;
}

bool either(const std::string& lowered, const char* hack_spelling) {
  return lowered == hack_spelling || lowered == std::string("-") + hack_spelling;
}

// The value of -delay at `at` into `o`; the complaint about a missing or bad one, else "".
std::string read_delay(const std::vector<std::string>& args, std::size_t at, Options& o) {
  o.ride.delay_us = DEFAULT_DELAY_US;
  if (at + 1 >= args.size()) return args[at] + " needs a whole number of microseconds after it";
  if (auto delay = parse_delay(args[at + 1])) {
    o.ride.delay_us = *delay;
    return "";
  }
  return args[at] + " '" + args[at + 1] + "' is not a whole number of microseconds";
}

// Reads the painting and the hacks' usual options into `o`, wherever they stand (later ones
// win, and with them their complaint or none), and drops them with their values from `args` and
// `lowered`, which the mode is then chosen from. Refuses the first known option in a form it
// does not take, but not capture's folder (the argument right after --capture, whatever it
// looks like) nor an option's value.
void take_shared_options(std::vector<std::string>& args, std::vector<std::string>& lowered, Options& o) {
  std::vector<std::string> rest, rest_lowered;
  std::string plate_error, delay_error, misformed;
  bool value_next = false, folder_next = false, capture_seen = false;
  for (std::size_t i = 0; i < args.size(); ++i) {
    const std::string& a = lowered[i];
    std::size_t values = 0;  // arguments after this one that it takes
    if (either(a, "-plate")) {
      values = 1;
      plate_error.clear();
      if (i + 1 < args.size() && !args[i + 1].empty()) o.plate = args[i + 1];
      else plate_error = args[i] + " needs the painting's file after it (a PNG or JPEG), or a folder of them";
    } else if (either(a, "-delay")) {
      values = 1;
      delay_error = read_delay(args, i, o);
    } else if (either(a, "-fps")) {
      o.ride.show_fps = true;
    } else if (either(a, "-visual")) {
      values = 1;  // X picks our windows' visual; the daemons pass one all the same
    } else if (!either(a, "-install") && !either(a, "-mono")) {
      const bool is_value = value_next || folder_next;
      if (auto line = misformed_option(args[i], a); line && !is_value && misformed.empty()) misformed = *line;
      value_next = !is_value && takes_value(a);
      folder_next = !is_value && !capture_seen && a == "--capture";
      capture_seen = capture_seen || folder_next;
      rest.push_back(args[i]);
      rest_lowered.push_back(a);
      continue;
    }
    i += values;
  }
  args = std::move(rest);
  lowered = std::move(rest_lowered);
  for (const std::string* line : {&misformed, &plate_error, &delay_error})
    if (o.error.empty()) o.error = *line;
}

// `typed` without the first --idle (in any case) and the argument after it.
std::vector<std::string> without_idle(const std::vector<std::string>& typed) {
  std::vector<std::string> rest;
  for (std::size_t i = 0; i < typed.size(); ++i) {
    if (rest.size() == i && lower(typed[i]) == "--idle") {
      ++i;
      continue;
    }
    rest.push_back(typed[i]);
  }
  return rest;
}

}  // namespace

Options read_options(const std::vector<std::string>& typed) {
  std::vector<std::string> args = typed, lowered;
  lowered.reserve(args.size());
  for (const std::string& a : args) lowered.push_back(lower(a));
  Options o;
  take_shared_options(args, lowered, o);
  auto has = [&](const char* option) {
    return std::find(lowered.begin(), lowered.end(), option) != lowered.end();
  };

  // Capture is examined first: it takes over even when other options stand beside it.
  auto capture = std::find(lowered.begin(), lowered.end(), "--capture");
  if (capture != lowered.end()) {
    o.mode = Mode::Capture;
    o.capture = read_capture_args(args, static_cast<std::size_t>(capture - lowered.begin()));
    if (o.error.empty()) o.error = o.capture.frames_error;
    return o;
  }
  if (has("--version")) {
    o.mode = Mode::Version;
    return o;
  }
  if (has("--help") || has("-h")) {
    o.mode = Mode::Help;
    return o;
  }
  if (read_hack_args(args, lowered, o.hack)) {
    o.mode = Mode::Hack;
    if (auto line = window_id_error(o.hack); line && o.error.empty()) o.error = *line;
    return o;
  }
  auto idle = std::find(lowered.begin(), lowered.end(), "--idle");
  if (idle != lowered.end()) {
    o.mode = Mode::Idle;
    const auto at = static_cast<std::size_t>(idle - lowered.begin());
    if (at + 1 < args.size()) o.idle_minutes = args[at + 1];
    if (auto ms = o.idle_minutes ? parse_idle_minutes(*o.idle_minutes) : std::nullopt) o.idle_ms = *ms;
    else if (o.error.empty()) o.error = bad_idle_time(o.idle_minutes);
    o.idle_ride_args = without_idle(typed);
    return o;
  }
  o.windowed = has("--windowed") || has("-window");
  return o;
}

}  // namespace gladewend
