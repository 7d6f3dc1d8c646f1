#include "session_lock.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cstdlib>
#include <cstring>
#include <string>

#include "display_address.h"
#include "failure.h"
#include "lock_name.h"

namespace gladewend {

namespace {

const char* variable(const char* name) {
  const char* value = std::getenv(name);
  return value && *value ? value : nullptr;
}

// The compositor's socket with its links resolved, as the library would reach it.
std::optional<std::string> wayland_socket() {
  const WaylandAddress w = wayland_address(variable("WAYLAND_SOCKET"), variable("WAYLAND_DISPLAY"),
                                           variable("XDG_RUNTIME_DIR"));
  if (w.inherited) return "socket";  // handed over by the compositor: its only one
  if (w.path.empty()) return std::nullopt;
  char resolved[PATH_MAX];
  return realpath(w.path.c_str(), resolved) ? resolved : w.path;
}

[[noreturn]] void no_lock(const std::string& path, const std::string& why) {
  throw Failure("cannot hold the lock that keeps one gladewend --idle per session (" + path + "): " + why);
}

// The folder of the lock, opened. XDG_RUNTIME_DIR is the user's alone by the session's rules.
// Without it, /tmp/gladewend-UID: made by us with mode 0700, and taken only when it is a
// folder (not a link), ours, and closed to everyone else, so that nobody can lay a link or a
// lock of their own in our way.
int lock_folder(std::string& path) {
  if (const char* runtime = variable("XDG_RUNTIME_DIR"); runtime && runtime[0] == '/') {
    path = runtime;
    const int fd = open(runtime, O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) no_lock(path, std::strerror(errno));
    return fd;
  }
  path = "/tmp/gladewend-" + std::to_string(getuid());
  if (mkdir(path.c_str(), 0700) != 0 && errno != EEXIST) no_lock(path, std::strerror(errno));
  const int fd = open(path.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
  if (fd < 0) no_lock(path, errno == ENOTDIR || errno == ELOOP ? "not a folder" : std::strerror(errno));
  struct stat st{};
  if (fstat(fd, &st) != 0 || st.st_uid != getuid() || (st.st_mode & 077) != 0) {
    close(fd);
    no_lock(path, "the folder is not this user's alone (XDG_RUNTIME_DIR is not set)");
  }
  return fd;
}

}  // namespace

SessionLock::SessionLock(const SessionOffers& o) {
  const char* bus = variable("DBUS_SESSION_BUS_ADDRESS");
  const std::string name =
      session_lock_name(o.wayland ? wayland_socket() : std::nullopt, o.x11, bus ? bus : "");
  std::string folder;
  const int dir = lock_folder(folder);
  const std::string path = folder + "/" + name;
  fd_ = openat(dir, name.c_str(), O_RDWR | O_CREAT | O_NOFOLLOW | O_CLOEXEC, 0600);
  const int error = errno;
  close(dir);
  if (fd_ < 0) no_lock(path, std::strerror(error));
  if (flock(fd_, LOCK_EX | LOCK_NB) == 0) return;
  const int held = errno;
  close(fd_);
  fd_ = -1;
  if (held == EWOULDBLOCK) throw Failure("another gladewend --idle already watches this session (" + path + ")");
  no_lock(path, std::strerror(held));
}

SessionLock::~SessionLock() {
  if (fd_ >= 0) close(fd_);
}

}  // namespace gladewend
