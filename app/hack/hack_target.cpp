/*
 * Settles which window to draw into: an id on the command line comes first, then the daemon's
 * value, then no id at all, meaning the root window.
 */
#include "hack_target.h"

#include "failure.h"
#include "window_id.h"

namespace gladewend {

namespace {

const char* const ID_FORMS = "give it in decimal or as hexadecimal with 0x";

}  // namespace

std::optional<std::string> window_id_error(const HackArgs& args) {
  if (args.target != HackArgs::Target::WindowId) return std::nullopt;
  if (!args.id) return "-window-id needs an X window id after it (" + std::string(ID_FORMS) + ")";
  if (parse_window_id(*args.id)) return std::nullopt;
  return "bad X window id '" + *args.id + "' after -window-id: " + ID_FORMS;
}

HackTarget hack_target(const HackArgs& args, const char* daemon_window) {
  if (auto line = window_id_error(args)) throw Failure(*line, USAGE_STATUS);
  // The check above has thrown for a missing or malformed id, so this dereference and parse both
  // succeed.
  if (args.target == HackArgs::Target::WindowId) return {parse_window_id(*args.id)};
  if (!daemon_window || !*daemon_window) return {};
  if (auto id = parse_window_id(daemon_window)) return {id};
  // Thrown without USAGE_STATUS, since the environment is at fault here, not the command line.
  throw Failure("bad X window id '" + std::string(daemon_window) + "' in XSCREENSAVER_WINDOW: " + ID_FORMS);
}

}  // namespace gladewend
