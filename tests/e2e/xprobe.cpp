// A small X client for the end-to-end tests: asks a window to close the way a window manager
// does, takes screenshots as PNG files, and plays a screen-saver daemon that owns a window.
//   xprobe close WINDOW          send WM_DELETE_WINDOW to WINDOW (decimal or 0x hex)
//   xprobe shot FILE [WINDOW]    write the root window (or WINDOW) to FILE as PNG
//   xprobe create WxH            map a magenta WxH window at (0, 0) that takes key, button and
//                                motion events as a daemon's does; print its id, then stay
//                                until SIGTERM and print "keys K buttons B motions M" received
//   xprobe fill WINDOW           paint WINDOW magenta, as far as it is visible; a program that
//                                draws into it later paints over that
//   xprobe blank-after SECONDS   make the X server blank the screen after SECONDS idle
//   xprobe blanked               print "yes" when the server's screen saver is on, else "no"
//   xprobe end-hack PID WINDOW term-first|destroy-first
//                                end a hack as a daemon does: SIGTERM to PID and WINDOW
//                                destroyed, back to back in the order given
//   xprobe frames WINDOW SECONDS  print how many times WINDOW was drawn into over SECONDS: the
//                                X server's DAMAGE reports, taken one at a time
#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/extensions/Xdamage.h>
#include <X11/extensions/scrnsaver.h>

#include <poll.h>
#include <time.h>

#include <sys/types.h>

#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "png_writer.h"

namespace {

int fail(const std::string& message) {
  std::fprintf(stderr, "xprobe: %s\n", message.c_str());
  return 1;
}

bool parse_window(const char* text, Window* out) {
  char* end = nullptr;
  const unsigned long value = std::strtoul(text, &end, 0);
  if (!*text || *end) return false;
  *out = value;
  return true;
}

int close_window(Display* d, Window w) {
  XEvent e{};
  e.xclient.type = ClientMessage;
  e.xclient.window = w;
  e.xclient.message_type = XInternAtom(d, "WM_PROTOCOLS", False);
  e.xclient.format = 32;
  e.xclient.data.l[0] = static_cast<long>(XInternAtom(d, "WM_DELETE_WINDOW", False));
  e.xclient.data.l[1] = CurrentTime;
  XSendEvent(d, w, False, NoEventMask, &e);
  XSync(d, False);
  return 0;
}

int shot(Display* d, const char* path, Window w) {
  XWindowAttributes a;
  if (!XGetWindowAttributes(d, w, &a)) return fail("no such window");
  XImage* img = XGetImage(d, w, 0, 0, a.width, a.height, AllPlanes, ZPixmap);
  if (!img) return fail("cannot read the window's pixels");
  std::vector<unsigned char> rgb(static_cast<size_t>(a.width) * a.height * 3);
  for (int y = 0; y < a.height; ++y)
    for (int x = 0; x < a.width; ++x) {
      const unsigned long p = XGetPixel(img, x, y);
      unsigned char* o = &rgb[(static_cast<size_t>(y) * a.width + x) * 3];
      o[0] = (p & img->red_mask) >> __builtin_ctzl(img->red_mask);
      o[1] = (p & img->green_mask) >> __builtin_ctzl(img->green_mask);
      o[2] = (p & img->blue_mask) >> __builtin_ctzl(img->blue_mask);
    }
  XDestroyImage(img);
  if (!gladewend::testing::write_rgb_png(path, a.width, a.height, rgb)) return fail(std::string("cannot write ") + path);
  return 0;
}

volatile std::sig_atomic_t stop = 0;

void request_stop(int) { stop = 1; }

Window map_window(Display* d, unsigned w, unsigned h) {
  const unsigned long magenta = 0xFF00FF;  // a color the painting never shows
  Window win = XCreateSimpleWindow(d, DefaultRootWindow(d), 0, 0, w, h, 0, 0, magenta);
  // Only one client may take button presses on a window: a hack that asked too would fail.
  XSelectInput(d, win, KeyPressMask | ButtonPressMask | PointerMotionMask | StructureNotifyMask);
  XMapWindow(d, win);
  XEvent e;
  do XNextEvent(d, &e);
  while (e.type != MapNotify);
  return win;
}

int create(Display* d, const char* size) {
  unsigned w = 0, h = 0;
  char tail = 0;
  if (std::sscanf(size, "%ux%u%c", &w, &h, &tail) != 2 || !w || !h) return fail(std::string("bad size ") + size);
  struct sigaction action {};
  action.sa_handler = request_stop;
  sigaction(SIGTERM, &action, nullptr);
  const Window win = map_window(d, w, h);
  std::printf("0x%lx\n", win);
  std::fflush(stdout);
  long keys = 0, buttons = 0, motions = 0;
  pollfd x{ConnectionNumber(d), POLLIN, 0};
  while (!stop) {
    while (XPending(d)) {
      XEvent e;
      XNextEvent(d, &e);
      keys += e.type == KeyPress;
      buttons += e.type == ButtonPress;
      motions += e.type == MotionNotify;
    }
    poll(&x, 1, 100);  // ms; also the longest wait to notice SIGTERM
  }
  std::printf("keys %ld buttons %ld motions %ld\n", keys, buttons, motions);
  return 0;
}

// Any client may draw into any window.
int fill(Display* d, Window w) {
  XWindowAttributes a;
  if (!XGetWindowAttributes(d, w, &a)) return fail("no such window");
  GC gc = XCreateGC(d, w, 0, nullptr);
  XSetForeground(d, gc, 0xFF00FF);
  XFillRectangle(d, w, gc, 0, 0, static_cast<unsigned>(a.width), static_cast<unsigned>(a.height));
  XFreeGC(d, gc);
  XSync(d, False);
  return 0;
}

// The setting lasts while some client stays connected (Xvfb resets when the last one leaves).
int blank_after(Display* d, const char* seconds) {
  char* end = nullptr;
  const long s = std::strtol(seconds, &end, 10);
  if (!*seconds || *end || s <= 0) return fail(std::string("bad seconds ") + seconds);
  XSetScreenSaver(d, static_cast<int>(s), 0, DefaultBlanking, DefaultExposures);
  XSync(d, False);
  return 0;
}

int blanked(Display* d) {
  int event_base = 0, error_base = 0;
  if (!XScreenSaverQueryExtension(d, &event_base, &error_base)) return fail("no MIT-SCREEN-SAVER extension");
  XScreenSaverInfo* info = XScreenSaverAllocInfo();
  XScreenSaverQueryInfo(d, DefaultRootWindow(d), info);
  std::printf("%s\n", info->state == ScreenSaverOn ? "yes" : "no");
  XFree(info);
  return 0;
}

// Any client may destroy any window but the root; the daemon's stand-in keeps running.
int end_hack(Display* d, const char* pid_text, const char* window_text, const std::string& order) {
  Window w = 0;
  char* end = nullptr;
  const long pid = std::strtol(pid_text, &end, 10);
  if (!*pid_text || *end || pid <= 0) return fail(std::string("bad pid ") + pid_text);
  if (!parse_window(window_text, &w)) return fail(std::string("bad window id ") + window_text);
  if (order != "term-first" && order != "destroy-first") return fail("bad order " + order);
  const auto destroy = [&] {
    XDestroyWindow(d, w);
    XFlush(d);
  };
  if (order == "destroy-first") destroy();
  if (kill(static_cast<pid_t>(pid), SIGTERM) != 0) return fail("cannot signal " + std::string(pid_text));
  if (order == "term-first") destroy();
  XSync(d, False);
  return 0;
}

// Each report is answered by clearing the window's damage, so the next drawing brings the next
// report: one a frame, for frames that come further apart than a round trip to the server.
int frames(Display* d, Window w, const char* seconds_text) {
  char* end = nullptr;
  const double seconds = std::strtod(seconds_text, &end);
  if (!*seconds_text || *end || seconds <= 0) return fail(std::string("bad seconds ") + seconds_text);
  int event_base = 0, error_base = 0;
  if (!XDamageQueryExtension(d, &event_base, &error_base)) return fail("no DAMAGE extension");
  const Damage damage = XDamageCreate(d, w, XDamageReportNonEmpty);
  XSync(d, False);
  timespec start{}, now{};
  clock_gettime(CLOCK_MONOTONIC, &start);
  const auto passed = [&] {
    clock_gettime(CLOCK_MONOTONIC, &now);
    return double(now.tv_sec - start.tv_sec) + double(now.tv_nsec - start.tv_nsec) / 1e9;
  };
  long count = 0;
  pollfd x{ConnectionNumber(d), POLLIN, 0};
  while (passed() < seconds) {
    while (XPending(d)) {
      XEvent e;
      XNextEvent(d, &e);
      if (e.type != event_base + XDamageNotify) continue;
      ++count;
      XDamageSubtract(d, damage, None, None);
      XFlush(d);
    }
    poll(&x, 1, 10);  // ms
  }
  XDamageDestroy(d, damage);
  std::printf("%ld\n", count);
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 2) return fail("usage: xprobe close WINDOW | shot FILE [WINDOW] | fill WINDOW | create WxH | blank-after S | blanked | "
                     "end-hack PID WINDOW ORDER | frames WINDOW SECONDS");
  Display* d = XOpenDisplay(nullptr);
  if (!d) return fail("cannot open the X display");
  const std::string verb = argv[1];
  Window w = DefaultRootWindow(d);
  int rc;
  if (verb == "blanked") {
    rc = blanked(d);
  } else if (argc < 3) {
    rc = fail(verb + " needs an argument");
  } else if (verb == "close") {
    rc = parse_window(argv[2], &w) ? close_window(d, w) : fail(std::string("bad window id ") + argv[2]);
  } else if (verb == "shot") {
    rc = (argc > 3 && !parse_window(argv[3], &w)) ? fail(std::string("bad window id ") + argv[3]) : shot(d, argv[2], w);
  } else if (verb == "fill") {
    rc = parse_window(argv[2], &w) ? fill(d, w) : fail(std::string("bad window id ") + argv[2]);
  } else if (verb == "create") {
    rc = create(d, argv[2]);
  } else if (verb == "end-hack") {
    rc = argc == 5 ? end_hack(d, argv[2], argv[3], argv[4]) : fail("end-hack needs PID WINDOW ORDER");
  } else if (verb == "frames") {
    rc = argc == 4 && parse_window(argv[2], &w) ? frames(d, w, argv[3]) : fail("frames needs WINDOW SECONDS");
  } else if (verb == "blank-after") {
    rc = blank_after(d, argv[2]);
  } else {
    rc = fail("unknown verb " + verb);
  }
  XCloseDisplay(d);
  return rc;
}
