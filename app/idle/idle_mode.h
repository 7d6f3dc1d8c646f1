#pragma once
// The idle mode (`--idle MINUTES`): stays in the desktop session and starts the full-screen ride
// each time the session has been idle for that long, from whatever idle clock the desktop offers
// (see idle_source.h). Says in one line on standard output which one it listens to; refuses in
// one line where the desktop offers none. Ends with the session, or on SIGTERM, SIGINT or
// SIGHUP (ending a running ride first), with status 0.
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace gladewend {

// The painting the rides will show: a file (none: the one beside the program), or a folder of
// pictures that the entry has looked at.
struct IdlePainting {
  std::optional<std::filesystem::path> path;
  bool folder = false;
};

// A file is read and decoded once at the start, so that one which cannot be read is refused now,
// in one line with status 1, and not minutes later by a ride nobody watches start. `ride_args`:
// the arguments each ride is started with (ride_args.h).
int run_idle(std::uint32_t limit_ms, const IdlePainting& painting, const std::vector<std::string>& ride_args);

}  // namespace gladewend
