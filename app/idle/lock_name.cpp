#include "lock_name.h"

#include <cstdint>
#include <cstdio>

#include "display_address.h"

namespace gladewend {

namespace {

// A file name holds at most 255 bytes; longer keys (a host name, a socket path) are cut and
// told apart by a hash of the whole.
constexpr std::size_t MAX_KEY = 180;

std::uint64_t fnv1a(const std::string& text) {
  std::uint64_t h = 14695981039346656037ull;
  for (const unsigned char c : text) h = (h ^ c) * 1099511628211ull;
  return h;
}

// Letters, digits, '.', '-' and '_' stand for themselves; every other byte is %XX, so that no two
// keys share a name and none holds a '/'.
std::string escaped(const std::string& key) {
  std::string name;
  for (const unsigned char c : key) {
    const bool plain = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '.' ||
                       c == '-' || c == '_';
    if (plain) {
      name += static_cast<char>(c);
    } else {
      char hex[4];
      std::snprintf(hex, sizeof hex, "%%%02X", c);
      name += hex;
    }
  }
  if (name.size() <= MAX_KEY) return name;
  char hash[20];
  std::snprintf(hash, sizeof hash, "%016llx", static_cast<unsigned long long>(fnv1a(key)));
  return name.substr(0, MAX_KEY - 17) + "~" + hash;
}

std::string lower_host(std::string host) {
  for (char& c : host)
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  return host;
}

std::string x_key(const std::string& display) {
  const XAddress x = x_address(display);
  if (!x.valid) return "x-" + display;  // no server answers such a name; kept apart as written
  const std::string number = std::to_string(x.display);
  const SocketAddress& first = x.tries.front();
  if (!first.path.empty()) return "x-" + number;
  return "x-" + lower_host(first.host) + "-" + number;
}

}  // namespace

std::string session_lock_name(const std::optional<std::string>& wayland_socket,
                              const std::optional<std::string>& x_display, const std::string& bus) {
  std::string key;
  if (wayland_socket) key = "wayland-" + *wayland_socket;
  else if (x_display) key = x_key(*x_display);
  else key = "bus-" + bus;
  return "gladewend-idle-" + escaped(key) + ".lock";
}

}  // namespace gladewend
