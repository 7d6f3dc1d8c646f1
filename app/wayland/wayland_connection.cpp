#include "wayland_connection.h"

#include <fcntl.h>
#include <poll.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "failure.h"
#include "reach_socket.h"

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

// The descriptor WAYLAND_SOCKET hands over, checked; -1 with `why` when it is no socket. Like
// the Wayland library, we take it out of the environment, so that nothing we might start
// inherits a number that means nothing there.
int inherited_socket(int fd, const std::string& variable, std::string& why) {
  unsetenv("WAYLAND_SOCKET");
  struct stat s {};
  if (fstat(fd, &s) != 0) {
    why = variable + " is not an open descriptor";
    return -1;
  }
  if (!S_ISSOCK(s.st_mode)) {
    why = variable + " is not a socket";
    return -1;
  }
  fcntl(fd, F_SETFD, FD_CLOEXEC);
  return fd;
}

}  // namespace

std::unique_ptr<WaylandConnection> WaylandConnection::try_connect(std::string& why) {
  quiet_library();
  library_said[0] = '\0';
  const char* socket_variable = std::getenv("WAYLAND_SOCKET");
  const WaylandAddress address =
      wayland_address(socket_variable, std::getenv("WAYLAND_DISPLAY"), std::getenv("XDG_RUNTIME_DIR"));
  if (!address.problem.empty()) {
    why = address.problem;
    return nullptr;
  }
  const Deadline deadline = answer_deadline();
  Unreached unreached{address.shown};
  int fd = -1;
  if (address.inherited) fd = inherited_socket(*address.inherited, "WAYLAND_SOCKET " + std::string(socket_variable), why);
  else if ((fd = connect_by({address.path, "", 0}, deadline, unreached)) < 0) why = say(unreached);
  if (fd < 0) return nullptr;
  wl_display* display = wl_display_connect_to_fd(fd);  // takes the descriptor, also on failure
  if (!display) {
    const int error = errno;
    why = say({address.shown, Why::Error, error ? error : EIO});
    return nullptr;
  }
  std::unique_ptr<WaylandConnection> connection(new WaylandConnection(display, address.shown));
  try {
    if (connection->answered_in_time()) return connection;
    why = say({address.shown, Why::Late});
  } catch (const Failure& f) {
    // A refusal is the compositor's answer; any other end, before it said anything, a closing.
    why = wl_display_get_error(display) == EPROTO ? f.what() : say({address.shown, Why::Closed});
  }
  return nullptr;
}

std::unique_ptr<WaylandConnection> WaylandConnection::connect() {
  std::string why;
  auto connection = try_connect(why);
  if (!connection) throw Failure(no_display_line({why}));
  return connection;
}

WaylandConnection::~WaylandConnection() { wl_display_disconnect(display_); }

void WaylandConnection::fail() const {
  const int code = wl_display_get_error(display_);
  if (code == EPROTO) {
    const wl_interface* interface = nullptr;
    uint32_t id = 0;
    const uint32_t error = wl_display_get_protocol_error(display_, &interface, &id);
    std::string message = name_ + " refused a request of ours (" + (interface ? interface->name : "an object") +
                          " error " + std::to_string(error) + ")";
    if (library_said[0]) message += std::string(": ") + library_said;
    throw Failure(message);
  }
  throw Failure("lost the connection to " + name_ + (code ? std::string(": ") + std::strerror(code) : std::string()));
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

bool WaylandConnection::answered_in_time() {
  const Deadline deadline = answer_deadline();
  bool done = false;
  static const wl_callback_listener DONE = {
      .done = [](void* data, wl_callback*, uint32_t) { *static_cast<bool*>(data) = true; },
  };
  const std::unique_ptr<wl_callback, decltype(&wl_callback_destroy)> sync(wl_display_sync(display_),
                                                                          wl_callback_destroy);
  wl_callback_add_listener(sync.get(), &DONE, &done);
  while (!done) {
    using namespace std::chrono;
    const auto left = duration_cast<milliseconds>(deadline - steady_clock::now()).count();
    if (left <= 0) return false;
    dispatch(static_cast<int>(left));
  }
  return true;
}

void WaylandConnection::roundtrip() {
  if (!answered_in_time()) throw Failure(say({name_, Why::Late}));
}

}  // namespace gladewend
