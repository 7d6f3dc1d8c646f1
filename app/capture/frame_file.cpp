#include "frame_file.h"

#include <fcntl.h>
#include <limits.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstring>
#include <optional>
#include <random>
#include <string>
#include <vector>

#include "failure.h"

namespace gladewend {

namespace {

constexpr std::size_t WRITE_BLOCK = std::size_t{1} << 20;  // bytes a write; cancellation is looked at between

// The temporary files being written, for the signal handler to remove: a path is stored before
// the file is made and cleared once it is renamed or removed. A slot is taken by one writing
// thread at a time; the handler, on whatever thread, only reads.
struct Pending {
  std::atomic<bool> used{false};
  std::atomic<bool> set{false};
  char path[PATH_MAX];
};
constexpr int PENDING_SLOTS = 8;  // files written at once; more go unwatched
Pending pending[PENDING_SLOTS];

void remove_pending(int signal) {
  for (Pending& p : pending)
    if (p.set.load(std::memory_order_acquire)) ::unlink(p.path);
  // The default action, now that nothing is left: the process ends as the signal meant.
  std::signal(signal, SIG_DFL);
  std::raise(signal);
}

// A claim on a slot for one temporary file, released when it goes out of scope.
class PendingFile {
 public:
  explicit PendingFile(const std::filesystem::path& temp) {
    const std::string& text = temp.native();
    if (text.size() >= PATH_MAX) return;
    for (Pending& p : pending) {
      bool expected = false;
      if (!p.used.compare_exchange_strong(expected, true)) continue;
      text.copy(p.path, text.size());
      p.path[text.size()] = '\0';
      p.set.store(true, std::memory_order_release);
      slot_ = &p;
      return;
    }
  }
  ~PendingFile() { done(); }
  PendingFile(const PendingFile&) = delete;
  PendingFile& operator=(const PendingFile&) = delete;
  // The file is gone from its temporary name (renamed or removed).
  void done() {
    if (!slot_) return;
    slot_->set.store(false, std::memory_order_release);
    slot_->used.store(false, std::memory_order_release);
    slot_ = nullptr;
  }

 private:
  Pending* slot_ = nullptr;
};

[[noreturn]] void cannot(const std::string& what, const std::filesystem::path& path, int error) {
  throw Failure("cannot write " + what + " " + path.string() + ": " + std::strerror(error));
}

}  // namespace

void remove_temporaries_on_fatal_signals() {
  std::vector<int> signals = {SIGHUP, SIGQUIT, SIGPIPE, SIGALRM, SIGUSR1, SIGUSR2, SIGVTALRM,
                              SIGPROF, SIGXCPU, SIGXFSZ, SIGIO,   SIGPWR,  SIGSTKFLT};
  for (int s = SIGRTMIN; s <= SIGRTMAX; ++s) signals.push_back(s);
  for (const int s : signals) {
    struct sigaction old {};
    if (sigaction(s, nullptr, &old) != 0 || old.sa_handler != SIG_DFL) continue;
    struct sigaction action {};
    action.sa_handler = remove_pending;
    sigemptyset(&action.sa_mask);
    sigaction(s, &action, nullptr);
  }
}

std::filesystem::path temporary_name(const std::filesystem::path& path) {
  static std::atomic<unsigned> counter{0};
  static const unsigned seed = std::random_device{}();
  char suffix[40];
  std::snprintf(suffix, sizeof suffix, ".%d-%x-%x.tmp", static_cast<int>(::getpid()), seed, counter++);
  std::string name = path.filename().string();
  name.insert(name.begin(), '.');
  name += suffix;
  return path.parent_path() / name;
}

bool replace_file(const std::filesystem::path& path, std::span<const std::uint8_t> bytes, const std::string& what,
                  const std::function<bool()>& cancelled) {
  std::filesystem::path temp;
  std::optional<PendingFile> pending_file;
  int fd = -1;
  for (int attempt = 0; fd < 0; ++attempt) {
    temp = temporary_name(path);
    // Watched from before it exists, so that no signal finds it made and unknown.
    pending_file.emplace(temp);
    // O_EXCL with O_CREAT never follows a link at the name: a planted one makes this fail.
    fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0666);
    if (fd < 0 && (errno != EEXIST || attempt > 100)) cannot(what, path, errno);
    if (fd < 0) pending_file.reset();  // someone else's file under that name
  }
  auto drop = [&](int error) {
    if (fd >= 0) ::close(fd);
    ::unlink(temp.c_str());
    if (error) cannot(what, path, error);
    return false;
  };
  std::size_t done = 0;
  while (done < bytes.size()) {
    if (cancelled()) return drop(0);
    const ssize_t n = ::write(fd, bytes.data() + done, std::min(WRITE_BLOCK, bytes.size() - done));
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) return drop(errno);
    if (n == 0) return drop(ENOSPC);
    done += static_cast<std::size_t>(n);
  }
  const int closed = ::close(fd);
  fd = -1;
  if (closed != 0) return drop(errno);
  if (cancelled()) return drop(0);
  if (::rename(temp.c_str(), path.c_str()) != 0) return drop(errno);
  return true;
}

}  // namespace gladewend
