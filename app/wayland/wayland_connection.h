#pragma once
// The connection to the Wayland compositor, and the one place where its failures become our
// one-line messages: a compositor that went away, or one that refused a request of ours.
#include <wayland-client.h>

#include <memory>
#include <string>

namespace gladewend {

class WaylandConnection {
 public:
  // Connects to the compositor that WAYLAND_SOCKET or WAYLAND_DISPLAY names; null when none
  // answers.
  static std::unique_ptr<WaylandConnection> try_connect();
  // The same, with a Failure naming the compositor when none answers.
  static std::unique_ptr<WaylandConnection> connect();
  ~WaylandConnection();
  WaylandConnection(const WaylandConnection&) = delete;
  WaylandConnection& operator=(const WaylandConnection&) = delete;

  wl_display* display() const { return display_; }

  // Sends what is queued, then handles every event that has arrived, waiting up to
  // `timeout_ms` for the first one (0: not at all). A Failure once the connection is lost or
  // the compositor has refused a request.
  void dispatch(int timeout_ms);
  // Waits until the compositor has handled all that was sent, and handles its answers.
  void roundtrip();

 private:
  explicit WaylandConnection(wl_display* display) : display_(display) {}
  [[noreturn]] void fail() const;

  wl_display* display_;
};

// The compositor as the Wayland library finds it, for messages: "wayland-1".
std::string wayland_display_name();

}  // namespace gladewend
