// Runs a command with its standard output and error on a Unix socket that names the sender of
// every write, and writes each line to LOG as "COMM<TAB>PID<TAB>LINE", so that a test can tell
// which process of a daemon's tree wrote a line (the daemon, a helper, or the hack it started).
// The kernel never merges writes of different processes into one read on such a socket.
// Ends when every writer has closed the socket; exits with the command's status.
// Usage: log_tap LOG COMMAND [ARGS...]
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <map>
#include <string>

namespace {

// The command name of `pid` now: read for every write, since a process that forked off a daemon
// may write both before and after it runs another program. Empty once it has been reaped.
std::string command_of(pid_t pid) {
  std::ifstream in("/proc/" + std::to_string(pid) + "/comm");
  std::string name;
  return std::getline(in, name) ? name : "";
}

struct Writer {
  std::string comm;     // its name when last seen alive
  std::string partial;  // the start of a line whose end is to come
  std::string line_by;  // its name when that line began
};

void emit(std::FILE* log, pid_t pid, const std::string& comm, const std::string& line) {
  std::fprintf(log, "%s\t%d\t%s\n", comm.c_str(), static_cast<int>(pid), line.c_str());
  std::fflush(log);
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 3) {
    std::fprintf(stderr, "usage: log_tap LOG COMMAND [ARGS...]\n");
    return 2;
  }
  std::FILE* log = std::fopen(argv[1], "w");
  if (!log) {
    std::fprintf(stderr, "log_tap: cannot open %s: %s\n", argv[1], std::strerror(errno));
    return 2;
  }
  int ends[2];
  int on = 1;
  if (socketpair(AF_UNIX, SOCK_STREAM, 0, ends) != 0 ||
      setsockopt(ends[0], SOL_SOCKET, SO_PASSCRED, &on, sizeof on) != 0) {
    std::fprintf(stderr, "log_tap: cannot make the socket: %s\n", std::strerror(errno));
    return 2;
  }
  pid_t child = fork();
  if (child < 0) {
    std::fprintf(stderr, "log_tap: cannot fork: %s\n", std::strerror(errno));
    return 2;
  }
  if (child == 0) {
    close(ends[0]);
    dup2(ends[1], STDOUT_FILENO);
    dup2(ends[1], STDERR_FILENO);
    close(ends[1]);
    execvp(argv[2], argv + 2);
    std::fprintf(stderr, "log_tap: cannot run %s: %s\n", argv[2], std::strerror(errno));
    _exit(127);
  }
  close(ends[1]);

  // A writer that ends at once after its last write may be reaped before that write is read:
  // its line keeps the name it had when last seen, and "?" if it was never seen alive.
  std::map<pid_t, Writer> writers;
  char data[65536];
  alignas(cmsghdr) char control[CMSG_SPACE(sizeof(ucred))];
  for (;;) {
    iovec iov{data, sizeof data};
    msghdr msg{};
    msg.msg_iov = &iov;
    msg.msg_iovlen = 1;
    msg.msg_control = control;
    msg.msg_controllen = sizeof control;
    ssize_t n = recvmsg(ends[0], &msg, 0);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) break;
    pid_t pid = 0;
    for (cmsghdr* c = CMSG_FIRSTHDR(&msg); c; c = CMSG_NXTHDR(&msg, c)) {
      if (c->cmsg_level == SOL_SOCKET && c->cmsg_type == SCM_CREDENTIALS) {
        ucred cred;
        std::memcpy(&cred, CMSG_DATA(c), sizeof cred);
        pid = cred.pid;
      }
    }
    Writer& w = writers[pid];
    if (std::string now = command_of(pid); !now.empty()) w.comm = now;
    const std::string name = w.comm.empty() ? "?" : w.comm;
    for (const char* p = data; p < data + n;) {
      if (w.partial.empty()) w.line_by = name;
      const char* end = static_cast<const char*>(std::memchr(p, '\n', static_cast<size_t>(data + n - p)));
      if (!end) {
        w.partial.append(p, static_cast<size_t>(data + n - p));
        break;
      }
      w.partial.append(p, static_cast<size_t>(end - p));
      emit(log, pid, w.line_by, w.partial);
      w.partial.clear();
      p = end + 1;
    }
  }
  for (const auto& [pid, w] : writers) {
    if (!w.partial.empty()) emit(log, pid, w.line_by, w.partial);
  }
  std::fclose(log);
  int status = 0;
  while (waitpid(child, &status, 0) < 0 && errno == EINTR) {
  }
  return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
}
