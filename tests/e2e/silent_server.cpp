// A display server that never answers, for the tests of the program's deadlines.
// Usage: silent_server MODE WHERE
//   MODE  accept: takes every connection and never says anything on it
//         backlog: listens, but takes no connection, and its queue of waiting ones is full
//         close: takes every connection and closes it at once
//   WHERE a socket path, or "x11": the abstract socket of the first free X display number from
//         90 on, so that no file is made and no running server is touched
// Prints "ready PATH" (or "ready :N") once listening and "accepted" for every connection it
// takes, then runs until a signal ends it.
#include <poll.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <cerrno>
#include <cstddef>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

namespace {

socklen_t fill(sockaddr_un& a, const std::string& path) {
  a = {};
  a.sun_family = AF_UNIX;
  std::memcpy(a.sun_path, path.data(), path.size());
  return static_cast<socklen_t>(offsetof(sockaddr_un, sun_path) + path.size() + (path[0] ? 1 : 0));
}

int die(const char* what) {
  std::fprintf(stderr, "silent_server: %s: %s\n", what, std::strerror(errno));
  return 1;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 3) return std::fprintf(stderr, "usage: silent_server accept|backlog|close PATH|x11\n"), 2;
  const std::string mode = argv[1], where = argv[2];
  const int server = socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
  if (server < 0) return die("socket");
  sockaddr_un address;
  socklen_t size = 0;
  std::string shown = where;
  if (where == "x11") {
    int n = 90;
    for (;; ++n) {
      const std::string file = "/tmp/.X11-unix/X" + std::to_string(n);
      if (access(file.c_str(), F_OK) == 0) continue;  // a server's file, maybe without its abstract name
      size = fill(address, std::string(1, '\0') + file);
      if (bind(server, reinterpret_cast<sockaddr*>(&address), size) == 0) break;
      if (errno != EADDRINUSE || n > 400) return die("bind");
    }
    shown = ":" + std::to_string(n);
  } else {
    size = fill(address, where);
    if (bind(server, reinterpret_cast<sockaddr*>(&address), size) != 0) return die("bind");
  }
  if (listen(server, mode == "backlog" ? 0 : 64) != 0) return die("listen");
  std::vector<int> kept;
  if (mode == "backlog") {
    // Our own connections fill the queue; a client's non-blocking connect then fails with
    // EAGAIN, and a blocking one waits.
    for (int i = 0; i < 64; ++i) {
      const int c = socket(AF_UNIX, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
      if (connect(c, reinterpret_cast<sockaddr*>(&address), size) != 0) {
        close(c);
        break;
      }
      kept.push_back(c);
    }
  }
  std::printf("ready %s\n", shown.c_str());
  std::fflush(stdout);
  for (;;) {
    if (mode == "backlog") {
      pause();
      continue;
    }
    const int c = accept(server, nullptr, nullptr);
    if (c < 0) continue;
    std::printf("accepted\n");
    std::fflush(stdout);
    if (mode == "close") close(c);
    else kept.push_back(c);
  }
}
