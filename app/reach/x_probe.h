#pragma once
// The X server that DISPLAY names, asked for an answer with a deadline before any library
// connects to it: Xlib's own connection waits for ever on a server that takes the connection and
// never answers, and cannot be interrupted.
#include <memory>
#include <string>

namespace gladewend {

struct XProbe {
  bool answered = false;
  // Unanswered: why, a phrase naming the display ("the X display ':5' did not answer within
  // 5 s"). Answered with a refusal: the server's words ("the X display ':5' refused us:
  // Authorization required, …"), for when the library then fails too.
  std::string why;
  // The probe's connection, kept open while it is held: an X server resets when its last client
  // leaves, and would then drop the connection the library opens next. To be let go once the
  // library is connected.
  std::shared_ptr<const int> connection;
};

// Connects to the X server of `display` as Xlib would (the local socket, its abstract name
// first, or TCP), sends the connection setup with the user's MIT-MAGIC-COOKIE-1 key for that
// display when there is one, and waits for the first bytes of the answer: connecting and the
// answer within the answer limit together. Any answer counts, a refusal too.
XProbe probe_x_display(const std::string& display);

}  // namespace gladewend
