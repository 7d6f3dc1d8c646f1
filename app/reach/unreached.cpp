/*
 * Puts failures into words: `say` makes one phrase that starts with the server's name in `what`,
 * and `no_display_line` joins such phrases into a single line.
 */
#include "unreached.h"

#include <cctype>
#include <cerrno>
#include <cstring>

#include "answer_limit.h"

namespace gladewend {

namespace {

std::string limit() { return std::to_string(ANSWER_LIMIT.count()) + " s"; }

std::string system_reason(int error) {
  switch (error) {
    case ECONNREFUSED: return "refused the connection";
    case EMFILE:
    case ENFILE: return "could not be reached: too many open files";
    case ENOENT: return "has no socket";
    default: {
      std::string text = std::strerror(error);
      // The system's text follows a colon, so its capital goes: "No route to host" becomes "no
      // route to host".
      if (!text.empty()) text[0] = static_cast<char>(std::tolower(static_cast<unsigned char>(text[0])));
      return "could not be reached: " + text;
    }
  }
}

}  // namespace

std::string say(const Unreached& u) {
  switch (u.why) {
    case Why::Late: return u.what + " did not answer within " + limit();
    case Why::NotAccepted: return u.what + " did not accept the connection within " + limit();
    case Why::Closed: return u.what + " closed the connection without answering";
    case Why::NoSocket: return u.what + " has no socket at " + u.where;
    case Why::Lookup: return u.what + " could not be reached: " + u.where;
    // Leaves the switch for the return below, where errno picks the words.
    case Why::Error: break;
  }
  return u.what + " " + system_reason(u.error);
}

std::string no_display_line(const std::vector<std::string>& attempts) {
  std::string line = "no display available: ";
  // Attempts "A" and "B" give "no display available: A, and B"; an empty list leaves the opening
  // words alone.
  for (std::size_t i = 0; i < attempts.size(); ++i) line += (i ? ", and " : "") + attempts[i];
  return line;
}

}  // namespace gladewend
