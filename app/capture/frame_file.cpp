#include "frame_file.h"

#include <fcntl.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <random>

#include "failure.h"

namespace gladewend {

namespace {

constexpr std::size_t WRITE_BLOCK = std::size_t{1} << 20;  // bytes a write; cancellation is looked at between

[[noreturn]] void cannot(const std::string& what, const std::filesystem::path& path, int error) {
  throw Failure("cannot write " + what + " " + path.string() + ": " + std::strerror(error));
}

}  // namespace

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
  int fd = -1;
  for (int attempt = 0; fd < 0; ++attempt) {
    temp = temporary_name(path);
    // O_EXCL with O_CREAT never follows a link at the name: a planted one makes this fail.
    fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0666);
    if (fd < 0 && (errno != EEXIST || attempt > 100)) cannot(what, path, errno);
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
