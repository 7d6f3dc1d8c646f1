/*
 * Speaks just enough of the X protocol over a plain socket to learn whether a server answers. The
 * name is parsed and its places tried in order; the key is looked up only after connecting,
 * because it depends on the peer's address. Then the setup goes out and 8 bytes of answer come
 * back. One deadline, taken before the first connection, covers all the socket waits, including
 * the one for a refusal's words. A refusal still returns `answered` true, with `why` filled.
 */
#include "x_probe.h"

#include <X11/X.h>
#include <X11/Xauth.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cstdint>
#include <cstring>
#include <memory>

#include "reach_socket.h"
#include "x_setup.h"

namespace gladewend {

namespace {

constexpr char COOKIE[] = "MIT-MAGIC-COOKIE-1";

// The user's key for this connection, found as Xlib finds it (XAUTHORITY or ~/.Xauthority): by
// this machine's name for a local or loopback server, else by the server's address.
std::pair<std::string, std::string> key_for(int fd, int display) {
  sockaddr_storage peer{};
  socklen_t size = sizeof peer;
  unsigned short family = FamilyLocal;
  std::string address;
  if (getpeername(fd, reinterpret_cast<sockaddr*>(&peer), &size) == 0) {
    if (peer.ss_family == AF_INET) {
      const auto& in = reinterpret_cast<const sockaddr_in&>(peer).sin_addr;
      if (ntohl(in.s_addr) != INADDR_LOOPBACK) {
        family = FamilyInternet;
        // The key file holds addresses as raw bytes in network order, which is how they lie in the
        // socket address.
        address.assign(reinterpret_cast<const char*>(&in), 4);
      }
    } else if (peer.ss_family == AF_INET6) {
      const auto& in6 = reinterpret_cast<const sockaddr_in6&>(peer).sin6_addr;
      if (!IN6_IS_ADDR_LOOPBACK(&in6)) {
        family = FamilyInternet6;
        address.assign(reinterpret_cast<const char*>(&in6), 16);
      }
    }
  }
  if (family == FamilyLocal) {
    char host[256] = {};
    // The last byte of the zeroed buffer is never offered, so the name ends in a zero even when it
    // is cut short.
    if (gethostname(host, sizeof host - 1) != 0) return {};
    address = host;
  }
  const std::string number = std::to_string(display);
  char* types[] = {const_cast<char*>(COOKIE)};
  // Without the literal's ending zero: 18 characters.
  int lengths[] = {static_cast<int>(sizeof COOKIE - 1)};
  const std::unique_ptr<Xauth, decltype(&XauDisposeAuth)> key(
      XauGetBestAuthByAddr(family, static_cast<unsigned short>(address.size()), address.data(),
                           static_cast<unsigned short>(number.size()), number.data(), 1, types, lengths),
      XauDisposeAuth);
  // Two empty strings make a setup without a key, which a server may still accept.
  if (!key) return {};
  // Lengths are passed because the key is binary and may contain zero bytes.
  return {std::string(key->name, key->name_length), std::string(key->data, key->data_length)};
}

// The server's reason, read from the rest of its answer by the deadline.
std::string reason(int fd, const XSetupAnswer& answer, Deadline deadline) {
  constexpr std::size_t MOST = 1024;  // bytes of a reason worth reading
  // The answer can announce up to 65535 * 4 = 262140 bytes; the cap bounds both the memory and the
  // reading.
  std::string rest(std::min(answer.rest, MOST), '\0');
  Unreached ignored{""};
  if (!receive_by(fd, rest.data(), rest.size(), deadline, ignored)) return "";
  // Cuts the padding off: a reason of 21 bytes arrives in 24. An Authenticate answer gives no
  // exact length, so its padding goes in the loop below.
  rest.resize(std::min(answer.reason_length, rest.size()));
  while (!rest.empty() && (rest.back() == '\n' || rest.back() == '\0')) rest.pop_back();
  return rest;
}

}  // namespace

XProbe probe_x_display(const std::string& display) {
  const XAddress x = x_address(display);
  const std::string what = "the X display '" + display + "'";  // as x_display_what says
  if (!x.valid) return {false, what + " is not a display name (host:number or :number)", nullptr};
  const Deadline deadline = answer_deadline();
  Unreached why{what};
  int fd = -1;
  for (const SocketAddress& place : x.tries) {
    fd = connect_by(place, deadline, why);
    // Xlib goes on to the socket's file only when its abstract name is not there.
    const bool absent = why.why == Why::NoSocket || (why.why == Why::Error && why.error == ECONNREFUSED);
    if (fd >= 0 || !absent) break;
  }
  if (fd < 0) return {false, say(why), nullptr};
  // From here each return closes the socket by itself, unless the result carries the pointer out;
  // then its last holder closes it.
  const std::shared_ptr<const int> connection(new int(fd), [](const int* f) {
    close(*f);
    delete f;
  });
  const auto [name, data] = key_for(fd, x.display);
  const std::vector<std::uint8_t> setup = x_setup_request(name, data);
  std::uint8_t head[8];
  if (!send_by(fd, setup.data(), setup.size(), deadline, why) || !receive_by(fd, head, sizeof head, deadline, why))
    return {false, say(why), nullptr};
  const auto answer = read_x_setup_answer(head);
  if (!answer) return {false, what + " answered, but not in the X protocol", nullptr};
  if (answer->status == XSetupAnswer::Status::Accepted) return {true, "", connection};
  // Comes back empty if the words do not arrive in time; the message then ends at "refused us".
  const std::string words = reason(fd, *answer, deadline);
  return {true, what + " refused us" + (words.empty() ? "" : ": " + words), connection};
}

}  // namespace gladewend
