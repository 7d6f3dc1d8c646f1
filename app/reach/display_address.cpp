/*
 * Reads display names into places to connect to, working only on the strings it is handed: no
 * environment variable is read and no socket opened. Both parsers fill their result step by step
 * and return early when a part does not fit. An X address counts only once `valid` is set, at the
 * very end, so an early return may leave `display` or `shown` filled. A Wayland address reports
 * failure through a non-empty `problem` instead.
 */
#include "display_address.h"

#include <sys/un.h>

#include <cctype>

namespace gladewend {

namespace {

constexpr int X_TCP_PORT = 6000;

// A whole decimal number within [0, limit], or nothing.
std::optional<long> number(const std::string& text, long limit) {
  // At most nine digits keep `n` under 1,000,000,000, so the sum below cannot overflow even a
  // 32-bit long.
  if (text.empty() || text.size() > 9) return std::nullopt;
  long n = 0;
  for (const char c : text) {
    if (!std::isdigit(static_cast<unsigned char>(c))) return std::nullopt;
    n = n * 10 + (c - '0');
  }
  if (n > limit) return std::nullopt;
  return n;
}

bool set(const char* value) { return value && *value; }

}  // namespace

XAddress x_address(const std::string& display) {
  XAddress x;
  x.shown = display;
  std::string rest = display, protocol;
  if (const auto slash = rest.rfind('/'); slash != std::string::npos) {
    protocol = rest.substr(0, slash);
    rest = rest.substr(slash + 1);
  }
  if (!protocol.empty() && protocol != "unix" && protocol != "tcp" && protocol != "inet" && protocol != "inet6")
    return x;
  // The last colon splits, so "[::1]:0" gives host "[::1]" and tail "0".
  const auto colon = rest.rfind(':');
  if (colon == std::string::npos) return x;
  std::string host = rest.substr(0, colon), tail = rest.substr(colon + 1);
  if (const auto dot = tail.find('.'); dot != std::string::npos) {
    if (!number(tail.substr(dot + 1), 65535)) return x;
    tail = tail.substr(0, dot);
  }
  // The limit, 59535, keeps 6000 + the number a valid port.
  const auto n = number(tail, 65535 - X_TCP_PORT);
  if (!n) return x;
  x.display = static_cast<int>(*n);
  const bool local = protocol == "unix" || (protocol.empty() && (host.empty() || host == "unix"));
  if (local) {
    if (protocol == "unix" && !host.empty() && host != "unix") return x;
    const std::string file = "/tmp/.X11-unix/X" + tail;
    // The zero byte is built on its own because a literal starting with '\0' would convert to an
    // empty string.
    x.tries.push_back({std::string(1, '\0') + file, "", 0});
    x.tries.push_back({file, "", 0});
  } else {
    if (host.empty()) host = "localhost";
    if (host.size() > 2 && host.front() == '[' && host.back() == ']') host = host.substr(1, host.size() - 2);
    x.tries.push_back({"", host, X_TCP_PORT + x.display});
  }
  x.valid = true;
  return x;
}

WaylandAddress wayland_address(const char* wayland_socket, const char* wayland_display, const char* runtime_dir) {
  WaylandAddress w;
  if (set(wayland_socket)) {
    const std::string value = wayland_socket;
    w.shown = "the Wayland compositor on WAYLAND_SOCKET " + value;
    if (const auto fd = number(value, 1 << 30)) w.inherited = static_cast<int>(*fd);
    else w.problem = "WAYLAND_SOCKET '" + value + "' is not a descriptor number";
    return w;
  }
  const std::string name = set(wayland_display) ? wayland_display : "wayland-0";
  w.shown = "the Wayland compositor '" + name + "'";
  if (name.front() == '/') w.path = name;
  else if (!set(runtime_dir))
    w.problem = w.shown + " cannot be found: XDG_RUNTIME_DIR, the folder of its socket, is not set";
  else if (runtime_dir[0] != '/')
    w.problem = w.shown + " cannot be found: XDG_RUNTIME_DIR, the folder of its socket, is not an absolute path";
  else w.path = std::string(runtime_dir) + "/" + name;
  // Equal length is refused too: the path needs one byte more for its ending zero.
  if (w.path.size() >= sizeof(sockaddr_un{}.sun_path)) {
    w.problem = w.shown + " cannot be reached: its socket's path is too long (" + w.path + ")";
    w.path.clear();
  }
  return w;
}

}  // namespace gladewend
