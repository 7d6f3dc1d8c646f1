// The whole road of a plate file: the guard (a regular file, read whole, its kind taken from
// its first bytes and everything but PNG and JPEG refused), then its kind's decoder and the
// least size a view can use. The input is the file's contents, in memory the kernel holds as a
// regular file.
#include <sys/mman.h>
#include <unistd.h>

#include <cstdint>
#include <string>

#include "decoded_plate.h"
#include "plate_guard.h"
#include "plate_load.h"

namespace {

struct MemoryFile {
  int fd = memfd_create("plate", MFD_CLOEXEC);
  ~MemoryFile() { ::close(fd); }
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace gladewend;
  const PlateVerdict verdict = check_plate_header({data, size});
  if (!verdict.why.empty()) fuzz::require_one_line(verdict.why);

  const MemoryFile file;
  fuzz::require(file.fd >= 0, "memfd_create failed");
  for (std::size_t done = 0; done < size;) {
    const ssize_t n = ::write(file.fd, data + done, size - done);
    fuzz::require(n > 0, "writing the memory file failed");
    done += std::size_t(n);
  }
  const std::string path = "/proc/self/fd/" + std::to_string(file.fd);
  fuzz::decode_and_check(size, [&](PixelOrder order, const std::atomic<bool>& cancel) {
    PlatePixels px = read_plate_pixels(path, order, cancel);
    fuzz::require(verdict.why.empty(), "a plate decoded that the guard refused");
    fuzz::require(px.w >= 2 && px.h >= 2, "a plate smaller than 2x2 let through");
    return px;
  }, path);
  return 0;
}
