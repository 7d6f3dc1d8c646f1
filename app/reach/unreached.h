#pragma once
// Why a display server could not be reached, in words, and the one line that ends a start
// where none could; pure.
#include <string>
#include <utility>
#include <vector>

namespace gladewend {

enum class Why {
  Late,          // connected, then no answer within the limit
  NotAccepted,   // the connection was not taken within the limit (a full backlog)
  Closed,        // the server closed the connection before answering
  NoSocket,      // nothing at the socket's path
  Lookup,        // a TCP host's name not found: `where` holds the resolver's words
  Error,         // a system error: `error` holds errno
};

struct Unreached {
  Unreached(std::string what, Why why = Why::Error, int error = 0, std::string where = {})
      : what(std::move(what)), why(why), error(error), where(std::move(where)) {}

  std::string what;    // "the X display ':5'", "the Wayland compositor 'wayland-1'"
  Why why;
  int error;           // errno, for Why::Error
  std::string where;   // the socket's path for Why::NoSocket; the resolver's words for Why::Lookup
};

// "the X display ':5' did not answer within 5 s", "… refused the connection", "… has no
// socket at /tmp/.X11-unix/X5", "… could not be reached: too many open files".
std::string say(const Unreached& u);

// "no display available: " and every attempt, joined: the one line of a start that found no
// display.
std::string no_display_line(const std::vector<std::string>& attempts);

}  // namespace gladewend
