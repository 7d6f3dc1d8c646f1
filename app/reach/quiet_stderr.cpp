/*
 * Swaps descriptor 2 for /dev/null and puts it back on destruction; `saved_` at -1 means there is
 * nothing to undo.
 */
#include "quiet_stderr.h"

#include <fcntl.h>
#include <unistd.h>

namespace gladewend {

QuietStderr::QuietStderr(bool quiet) {
  if (!quiet) return;
  const int null = open("/dev/null", O_WRONLY | O_CLOEXEC);
  if (null < 0) return;
  saved_ = fcntl(2, F_DUPFD_CLOEXEC, 3);
  if (saved_ >= 0) dup2(null, 2);
  close(null);
}

QuietStderr::~QuietStderr() {
  if (saved_ < 0) return;
  dup2(saved_, 2);
  close(saved_);
}

}  // namespace gladewend
