#pragma once
// The X server's idle time (MIT-SCREEN-SAVER) asked without waiting, on an XCB connection of its
// own: the question goes out, and the answer is read when the connection's descriptor says it
// came, so a server that is stopped or slow never holds the asker (the idle mode's wait goes on
// watching its stop signals). Xlib has no way to ask without waiting for the answer.
#include <cstdint>
#include <memory>

struct xcb_connection_t;

namespace gladewend {

class XIdleQuery {
 public:
  // Connects to the display DISPLAY names and looks up MIT-SCREEN-SAVER: round trips the caller
  // bounds. Null when no display answers or it lacks the extension.
  static std::unique_ptr<XIdleQuery> connect();
  ~XIdleQuery();
  XIdleQuery(const XIdleQuery&) = delete;
  XIdleQuery& operator=(const XIdleQuery&) = delete;

  int fd() const;
  // Sends the question for the idle time, unless one is still unanswered.
  void ask();
  enum class Reply { None, Idle, Refused, Gone };
  // Reads what the server sent: Idle with `idle_ms` once the answer came, Refused for an error
  // in its place, Gone once the connection has ended, None otherwise.
  Reply read(std::uint32_t& idle_ms);

 private:
  XIdleQuery(xcb_connection_t* c, std::uint32_t root) : c_(c), root_(root) {}
  xcb_connection_t* c_;
  std::uint32_t root_;
  bool asking_ = false;
  unsigned sequence_ = 0;
};

}  // namespace gladewend
