// Plays a screen-saver daemon's preview for bench/saver_cpu.sh: maps a window of the given size
// at (0, 0), prints its id (as -window-id takes it) and holds it until SIGTERM.
//   bench_window WxH
#include <X11/Xlib.h>
#include <poll.h>
#include <signal.h>

#include <cstdio>

namespace {

volatile sig_atomic_t stop = 0;
void request_stop(int) { stop = 1; }

}  // namespace

int main(int argc, char** argv) {
  unsigned w = 0, h = 0;
  char tail = 0;
  if (argc != 2 || std::sscanf(argv[1], "%ux%u%c", &w, &h, &tail) != 2 || !w || !h) {
    std::fprintf(stderr, "usage: bench_window WxH\n");
    return 2;
  }
  Display* d = XOpenDisplay(nullptr);
  if (!d) {
    std::fprintf(stderr, "bench_window: cannot open the display\n");
    return 1;
  }
  struct sigaction action {};
  action.sa_handler = request_stop;
  sigaction(SIGTERM, &action, nullptr);
  const Window win = XCreateSimpleWindow(d, DefaultRootWindow(d), 0, 0, w, h, 0, 0, 0);
  XSelectInput(d, win, StructureNotifyMask);
  XMapWindow(d, win);
  XEvent e;
  do XNextEvent(d, &e);
  while (e.type != MapNotify);
  std::printf("0x%lx\n", win);
  std::fflush(stdout);
  pollfd x{ConnectionNumber(d), POLLIN, 0};
  while (!stop) {
    while (XPending(d)) XNextEvent(d, &e);
    poll(&x, 1, 100);  // ms: the longest wait to notice SIGTERM
  }
  XCloseDisplay(d);
  return 0;
}
