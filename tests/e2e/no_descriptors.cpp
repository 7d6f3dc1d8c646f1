// Preloaded into the program by the end-to-end tests (LD_PRELOAD): every socket(2) fails as it
// does when the process has no descriptor left (EMFILE), so that a test sees what the program
// says then. (A real limit set with ulimit starves the sanitizers' own checks first.) Built
// without the sanitizers, which must not be loaded ahead of the program's own.
#include <sys/socket.h>

#include <cerrno>

extern "C" int socket(int, int, int) {
  errno = EMFILE;
  return -1;
}
