// Preloaded into the program by the end-to-end tests (LD_PRELOAD): every write into a file whose
// name ends in ".tmp" first waits 0.2 s, so that a test can catch the program while it writes
// one. Built without the sanitizers, which must not be loaded ahead of the program's own.
#include <dlfcn.h>
#include <unistd.h>

#include <cstdio>
#include <cstring>
#include <ctime>

extern "C" ssize_t write(int fd, const void* buf, size_t n) {
  using Write = ssize_t (*)(int, const void*, size_t);
  static Write real = reinterpret_cast<Write>(dlsym(RTLD_NEXT, "write"));
  char link[64], target[4096];
  std::snprintf(link, sizeof link, "/proc/self/fd/%d", fd);
  const ssize_t len = readlink(link, target, sizeof target);
  if (len > 4 && std::memcmp(target + len - 4, ".tmp", 4) == 0) {
    const timespec pause{0, 200'000'000};  // ns
    nanosleep(&pause, nullptr);
  }
  return real(fd, buf, n);
}
