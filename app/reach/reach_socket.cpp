/*
 * Drives non-blocking sockets against one absolute deadline: a call is tried first, and `poll`
 * waits only when the call would block. Because the deadline is a point in time, a caller that
 * passes the same one to connecting, sending and receiving bounds them all together. Failures go
 * into the caller's Unreached through `fail`, which leaves `what` alone, and come back as -1 or
 * false. A descriptor whose connection fails is closed here; once returned, it is the caller's to
 * close, even when a later send or receive fails.
 */
#include "reach_socket.h"

#include <fcntl.h>
#include <netdb.h>
#include <poll.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <memory>
#include <string>
#include <thread>

namespace gladewend {

namespace {

// Milliseconds to the deadline, never below 0.
int left_ms(Deadline deadline) {
  using namespace std::chrono;
  const auto left = duration_cast<milliseconds>(deadline - steady_clock::now()).count();
  // The cast drops fractions, so under 1 ms left gives 0 and `poll` only looks without waiting.
  return left > 0 ? static_cast<int>(left) : 0;
}

// Waits for `events` on `fd` by the deadline; a signal that the program lives on through only
// shortens the wait.
bool ready_by(int fd, short events, Deadline deadline) {
  for (;;) {
    pollfd p{fd, events, 0};
    const int n = poll(&p, 1, left_ms(deadline));
    // An error or hang-up on the socket also counts as ready: true means that the next call will
    // not block, not that it will succeed.
    if (n > 0) return true;
    if (n == 0 || errno != EINTR) return false;
  }
}

// Always returns false, so that a bool function can record the failure and return in one
// statement. `error` falls back to 0 for kinds that carry no errno.
bool fail(Unreached& why, Why kind, int error = 0) {
  why.why = kind;
  why.error = error;
  return false;
}

// A connection under way (TCP) completed by the deadline.
int finish_connect(int fd, Deadline deadline, Unreached& why) {
  if (!ready_by(fd, POLLOUT, deadline)) {
    // Closed on both failure paths, so callers must not close the descriptor again after a -1.
    close(fd);
    fail(why, Why::NotAccepted);
    return -1;
  }
  // Being writable only says that the attempt has ended; SO_ERROR tells whether it succeeded.
  int error = 0;
  socklen_t size = sizeof error;
  if (getsockopt(fd, SOL_SOCKET, SO_ERROR, &error, &size) != 0) error = errno;
  if (error == 0) return fd;
  close(fd);
  fail(why, Why::Error, error);
  return -1;
}

int connect_local(const std::string& path, Deadline deadline, Unreached& why) {
  sockaddr_un address{};
  address.sun_family = AF_UNIX;
  if (path.empty() || path.size() >= sizeof address.sun_path) {
    fail(why, Why::Error, ENAMETOOLONG);
    return -1;
  }
  std::memcpy(address.sun_path, path.data(), path.size());
  // A file's path counts its ending zero, an abstract name does not, since there every counted
  // byte belongs to the name. For display 5 the file is 17 + 1 bytes and the abstract name, with
  // its leading zero, 18 + 0.
  const auto size = static_cast<socklen_t>(offsetof(sockaddr_un, sun_path) + path.size() + (path[0] ? 1 : 0));
  const int fd = socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0);
  if (fd < 0) {
    fail(why, Why::Error, errno);
    return -1;
  }
  // A local listener whose backlog is full refuses a non-blocking connection with EAGAIN until
  // it takes one: asked again until the deadline.
  constexpr auto RETRY = std::chrono::milliseconds(10);
  for (;;) {
    if (connect(fd, reinterpret_cast<const sockaddr*>(&address), size) == 0) return fd;
    // Kept at once, as the calls below may change errno.
    const int error = errno;
    if (error == EINPROGRESS) return finish_connect(fd, deadline, why);
    if (error == EINTR) continue;
    if (error == EAGAIN && left_ms(deadline) > 0) {
      std::this_thread::sleep_for(RETRY);
      continue;
    }
    close(fd);
    if (error == EAGAIN) fail(why, Why::NotAccepted);
    else if (error == ENOENT) {
      fail(why, Why::NoSocket);
      why.where = path;
    } else fail(why, Why::Error, error);
    return -1;
  }
}

int connect_tcp(const std::string& host, int port, Deadline deadline, Unreached& why) {
  addrinfo hints{};
  hints.ai_family = AF_UNSPEC;
  hints.ai_socktype = SOCK_STREAM;
  addrinfo* found = nullptr;
  if (const int e = getaddrinfo(host.c_str(), std::to_string(port).c_str(), &hints, &found); e != 0) {
    // Only EAI_SYSTEM leaves its reason in errno; the other codes have words of their own from
    // `gai_strerror`.
    if (e == EAI_SYSTEM) {
      fail(why, Why::Error, errno);
    } else {
      fail(why, Why::Lookup);
      why.where = "host '" + host + "': " + gai_strerror(e);
    }
    return -1;
  }
  const std::unique_ptr<addrinfo, decltype(&freeaddrinfo)> all(found, freeaddrinfo);
  // Addresses are tried in the resolver's order under the one deadline. When all fail, `why` holds
  // the failure of the last one tried.
  for (const addrinfo* a = found; a; a = a->ai_next) {
    const int fd = socket(a->ai_family, a->ai_socktype | SOCK_CLOEXEC | SOCK_NONBLOCK, a->ai_protocol);
    if (fd < 0) {
      fail(why, Why::Error, errno);
      continue;
    }
    if (connect(fd, a->ai_addr, a->ai_addrlen) == 0) return fd;
    if (errno == EINPROGRESS) {
      if (const int done = finish_connect(fd, deadline, why); done >= 0) return done;
      continue;
    }
    fail(why, Why::Error, errno);
    close(fd);
  }
  return -1;
}

}  // namespace

int connect_by(const SocketAddress& address, Deadline deadline, Unreached& why) {
  return address.path.empty() ? connect_tcp(address.host, address.port, deadline, why)
                              : connect_local(address.path, deadline, why);
}

bool readable_by(int fd, Deadline deadline) { return ready_by(fd, POLLIN, deadline); }

bool send_by(int fd, const void* bytes, std::size_t n, Deadline deadline, Unreached& why) {
  const auto* at = static_cast<const char*>(bytes);
  while (n > 0) {
    // MSG_NOSIGNAL turns a write to a closed connection into EPIPE, where SIGPIPE would by default
    // end the process.
    const ssize_t sent = send(fd, at, n, MSG_NOSIGNAL);
    if (sent > 0) {
      // A send may take only part: of 48 bytes with 20 taken, the next round offers the remaining
      // 28.
      at += sent;
      n -= static_cast<std::size_t>(sent);
    } else if (sent < 0 && errno == EAGAIN) {
      if (!ready_by(fd, POLLOUT, deadline)) return fail(why, Why::Late);
    } else if (sent < 0 && errno != EINTR) {
      return errno == EPIPE || errno == ECONNRESET ? fail(why, Why::Closed) : fail(why, Why::Error, errno);
    }
  }
  return true;
}

bool receive_by(int fd, void* bytes, std::size_t n, Deadline deadline, Unreached& why) {
  auto* at = static_cast<char*>(bytes);
  while (n > 0) {
    const ssize_t got = recv(fd, at, n, 0);
    if (got > 0) {
      at += got;
      n -= static_cast<std::size_t>(got);
    } else if (got == 0 || errno == ECONNRESET) {
      return fail(why, Why::Closed);
    } else if (errno == EAGAIN) {
      if (!readable_by(fd, deadline)) return fail(why, Why::Late);
    } else if (errno != EINTR) {
      return fail(why, Why::Error, errno);
    }
  }
  return true;
}

}  // namespace gladewend
