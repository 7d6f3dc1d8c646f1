#include "wayland_connection.h"

#include <poll.h>

#include <cerrno>
#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "failure.h"

namespace gladewend {

namespace {

// The Wayland library prints its own complaints (a protocol error, a missing runtime
// directory) on standard error; the last one is kept here instead, to be part of our one line.
char library_said[512];

void keep_library_message(const char* format, va_list args) {
  std::vsnprintf(library_said, sizeof library_said, format, args);
  library_said[std::strcspn(library_said, "\n")] = '\0';
}

void quiet_library() { wl_log_set_handler_client(keep_library_message); }

}  // namespace

std::string wayland_display_name() {
  if (const char* socket = std::getenv("WAYLAND_SOCKET"); socket && *socket)
    return std::string("socket ") + socket;
  const char* name = std::getenv("WAYLAND_DISPLAY");
  return name && *name ? name : "wayland-0";
}

std::unique_ptr<WaylandConnection> WaylandConnection::try_connect() {
  quiet_library();
  wl_display* display = wl_display_connect(nullptr);
  return display ? std::unique_ptr<WaylandConnection>(new WaylandConnection(display)) : nullptr;
}

std::unique_ptr<WaylandConnection> WaylandConnection::connect() {
  library_said[0] = '\0';
  errno = 0;
  auto connection = try_connect();
  if (connection) return connection;
  const int why = errno;
  std::string message = "cannot connect to the Wayland compositor '" + wayland_display_name() + "'";
  if (library_said[0]) message += std::string(": ") + library_said;
  else if (why) message += std::string(": ") + std::strerror(why);
  throw Failure(message);
}

WaylandConnection::~WaylandConnection() { wl_display_disconnect(display_); }

void WaylandConnection::fail() const {
  const int code = wl_display_get_error(display_);
  if (code == EPROTO) {
    const wl_interface* interface = nullptr;
    uint32_t id = 0;
    const uint32_t error = wl_display_get_protocol_error(display_, &interface, &id);
    std::string message = "the Wayland compositor '" + wayland_display_name() + "' refused a request of ours (" +
                          (interface ? interface->name : "an object") + " error " + std::to_string(error) + ")";
    if (library_said[0]) message += std::string(": ") + library_said;
    throw Failure(message);
  }
  throw Failure("lost the connection to the Wayland compositor '" + wayland_display_name() + "'" +
                (code ? std::string(": ") + std::strerror(code) : std::string()));
}

void WaylandConnection::dispatch(int timeout_ms) {
  while (wl_display_prepare_read(display_) != 0)
    if (wl_display_dispatch_pending(display_) < 0) fail();
  // A full socket (EAGAIN) is sent on at the next call; anything else is the end.
  if (wl_display_flush(display_) < 0 && errno != EAGAIN) {
    wl_display_cancel_read(display_);
    fail();
  }
  pollfd wait{wl_display_get_fd(display_), POLLIN, 0};
  if (poll(&wait, 1, timeout_ms) > 0) {
    if (wl_display_read_events(display_) < 0) fail();
  } else {
    wl_display_cancel_read(display_);
  }
  if (wl_display_dispatch_pending(display_) < 0) fail();
}

void WaylandConnection::roundtrip() {
  if (wl_display_roundtrip(display_) < 0) fail();
}

}  // namespace gladewend
