#pragma once
// The connection to the Wayland compositor, and the one place where its failures become our
// one-line messages: a compositor that cannot be reached or does not answer, one that went away,
// or one that refused a request of ours. Every wait for the compositor before the first frame is
// bounded by the answer limit.
#include <wayland-client.h>

#include <memory>
#include <string>

namespace gladewend {

class WaylandConnection {
 public:
  // Connects to the compositor that WAYLAND_SOCKET or WAYLAND_DISPLAY names and waits for its
  // answer to a first round trip, each within the answer limit. Null when that fails, with
  // `why` saying so in a phrase that names the compositor ("the Wayland compositor 'wayland-1'
  // did not answer within 5 s").
  static std::unique_ptr<WaylandConnection> try_connect(std::string& why);
  // The same, with a Failure ("no display available: …") when it fails.
  static std::unique_ptr<WaylandConnection> connect();
  ~WaylandConnection();
  WaylandConnection(const WaylandConnection&) = delete;
  WaylandConnection& operator=(const WaylandConnection&) = delete;

  wl_display* display() const { return display_; }
  // The compositor as messages name it: "the Wayland compositor 'wayland-1'".
  const std::string& name() const { return name_; }

  // Sends what is queued, then handles every event that has arrived, waiting up to
  // `timeout_ms` for the first one (0: not at all). A Failure once the connection is lost or
  // the compositor has refused a request.
  void dispatch(int timeout_ms);
  // Waits until the compositor has handled all that was sent, and handles its answers; a
  // Failure when it has not within the answer limit.
  void roundtrip();

 private:
  WaylandConnection(wl_display* display, std::string name) : display_(display), name_(std::move(name)) {}
  [[noreturn]] void fail() const;
  // roundtrip's wait; false when the limit passed first.
  bool answered_in_time();

  wl_display* display_;
  std::string name_;
};

}  // namespace gladewend
