#include "standard_streams.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>

namespace gladewend {

void keep_standard_streams() {
  for (int fd = 0; fd <= 2; ++fd) {
    if (fcntl(fd, F_GETFD) != -1 || errno != EBADF) continue;
    // The lowest free descriptor is taken, which is `fd`: those below it are open by now.
    const int opened = open("/dev/null", (fd == 0 ? O_WRONLY : O_RDONLY) | O_NOCTTY);
    // Without /dev/null (a bare chroot) there is nothing to hold the number with: end, with a
    // line where one can still be written.
    if (opened != fd) {
      static const char line[] = "cannot open /dev/null to hold a closed standard stream\n";
      if (fd != 2 && write(2, line, sizeof line - 1) < 0) {
      }
      _exit(1);
    }
  }
}

}  // namespace gladewend
