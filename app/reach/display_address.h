#pragma once
// Where a display server listens, as the X and Wayland libraries find it from the environment;
// pure, so that every form of the variables is tested with tables.
#include <optional>
#include <string>
#include <vector>

namespace gladewend {

// One place to try: a local socket (`path`; abstract when it begins with '\0') or a TCP `host`
// and `port`.
struct SocketAddress {
  std::string path;
  std::string host;
  int port = 0;
};

struct XAddress {
  bool valid = false;
  int display = 0;                      // the number after the colon, which the server's keys name
  std::vector<SocketAddress> tries;     // in order, as Xlib tries them
  std::string shown;                    // the name as the user gave it, for messages
};

// Reads a DISPLAY value: "[protocol/][host]:number[.screen]". An empty host, "unix" or the unix
// protocol mean the local socket of that number (its abstract name first, then the file);
// any other host is reached over TCP at 6000 + the number.
XAddress x_address(const std::string& display);

struct WaylandAddress {
  std::optional<int> inherited;  // WAYLAND_SOCKET: a descriptor already connected
  std::string path;              // otherwise the socket's path
  std::string problem;           // why neither can be had, a whole phrase ("" when one can)
  std::string shown;             // the compositor as messages name it: "the Wayland compositor 'wayland-1'"
};

// The Wayland library's rules: WAYLAND_SOCKET, a descriptor number, comes first; otherwise
// WAYLAND_DISPLAY ("wayland-0" when unset or empty), taken as it is when absolute and else in
// XDG_RUNTIME_DIR. Null arguments are unset variables; empty ones count as unset too.
WaylandAddress wayland_address(const char* wayland_socket, const char* wayland_display, const char* runtime_dir);

}  // namespace gladewend
