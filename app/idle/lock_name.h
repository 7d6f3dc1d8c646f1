#pragma once
// The name of the idle mode's one lock per session: the display server as it knows itself, not
// the variable as written, so that every spelling of one display gives one lock.
#include <optional>
#include <string>

namespace gladewend {

// `wayland_socket`: the compositor's socket path with every link resolved, when the idle mode
// speaks to a compositor; otherwise `x_display`, the DISPLAY value, when it speaks to an X
// server; otherwise `bus`, the session bus's address. An X display is its host and number:
// ":5", ":5.0", "unix:5" and "unix/:5" are one server's; "localhost:5" is reached over TCP and
// may be another (an ssh forwarding). The result is one file name, safe in any folder.
std::string session_lock_name(const std::optional<std::string>& wayland_socket,
                              const std::optional<std::string>& x_display, const std::string& bus);

}  // namespace gladewend
