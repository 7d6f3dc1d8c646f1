/*
 * Turns a path into a plate's bytes in memory, refusing whatever is not a regular file of
 * acceptable size. The same test runs on the path and again on the open descriptor, whose size
 * then sets the buffer. The header check comes last, on the bytes actually read, and yields the
 * type by which the caller picks a decoder. Refusals leave as a Failure through unreadable_plate.
 */
#include "plate_read.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "failure.h"

namespace gladewend {

namespace {

const char* kind_of(mode_t mode) {
  if (S_ISDIR(mode)) return "a directory";
  if (S_ISFIFO(mode)) return "a FIFO";
  if (S_ISCHR(mode)) return "a character device";
  if (S_ISBLK(mode)) return "a block device";
  if (S_ISSOCK(mode)) return "a socket";
  return "not a regular file";
}

void require_regular(const std::filesystem::path& path, const struct stat& st) {
  if (!S_ISREG(st.st_mode)) unreadable_plate(path, std::string("it is ") + kind_of(st.st_mode) + ", not a regular file");
  if (static_cast<std::uint64_t>(st.st_size) > PLATE_MAX_BYTES)
    unreadable_plate(path, "the file has " + std::to_string(st.st_size) + " bytes; at most " +
                     std::to_string(PLATE_MAX_BYTES / (1024 * 1024)) + " MiB are accepted");
}

// Closes the descriptor on every way out, including the throws after a successful open.
struct Fd {
  int fd;
  ~Fd() { ::close(fd); }
};

}  // namespace

void unreadable_plate(const std::filesystem::path& path, const std::string& why) {
  throw Failure("cannot read plate " + path.string() + ": " + why);
}

PlateFile read_guarded_plate(const std::filesystem::path& path) {
  // Looked at before opening: opening a device or a FIFO can block or have effects of its own.
  struct stat st {};
  if (::stat(path.c_str(), &st) != 0) unreadable_plate(path, std::strerror(errno));
  require_regular(path, st);
  // And again on what was opened, in case the name changed hands in between.
  const Fd file{::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY)};
  if (file.fd < 0) unreadable_plate(path, std::strerror(errno));
  if (::fstat(file.fd, &st) != 0) unreadable_plate(path, std::strerror(errno));
  require_regular(path, st);

  PlateFile plate;
  plate.data = std::make_unique_for_overwrite<std::uint8_t[]>(static_cast<std::size_t>(st.st_size));
  // Fixed before reading, so a file that grows meanwhile is cut at this size and cannot pass the
  // cap or the buffer.
  const std::size_t room = static_cast<std::size_t>(st.st_size);
  while (plate.size < room) {
    // One read may bring less than asked, so each continues where the last one stopped.
    const ssize_t n = ::read(file.fd, plate.data.get() + plate.size, room - plate.size);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) unreadable_plate(path, std::strerror(errno));
    if (n == 0) break;  // shrank while being read: decode what is there
    plate.size += static_cast<std::size_t>(n);
  }
  // Catches both a file of size 0, for which the loop never runs, and one emptied before the first
  // read.
  if (plate.size == 0) unreadable_plate(path, "the file is empty");
  const PlateVerdict verdict = check_plate_header(plate.bytes());
  if (!verdict.why.empty()) unreadable_plate(path, verdict.why);
  plate.type = verdict.type;
  return plate;
}

}  // namespace gladewend
