// A small X client for the end-to-end tests: asks a window to close the way a window manager
// does, and takes screenshots as PNG files.
//   xprobe close WINDOW          send WM_DELETE_WINDOW to WINDOW (decimal or 0x hex)
//   xprobe shot FILE [WINDOW]    write the root window (or WINDOW) to FILE as PNG
#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <png.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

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

bool write_png(const char* path, int w, int h, const std::vector<unsigned char>& rgb) {
  FILE* f = std::fopen(path, "wb");
  if (!f) return false;
  png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
  png_infop info = png_create_info_struct(png);
  if (setjmp(png_jmpbuf(png))) {
    png_destroy_write_struct(&png, &info);
    std::fclose(f);
    return false;
  }
  png_init_io(png, f);
  png_set_IHDR(png, info, w, h, 8, PNG_COLOR_TYPE_RGB, PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT,
               PNG_FILTER_TYPE_DEFAULT);
  png_write_info(png, info);
  for (int y = 0; y < h; ++y) png_write_row(png, const_cast<unsigned char*>(&rgb[static_cast<size_t>(y) * w * 3]));
  png_write_end(png, nullptr);
  png_destroy_write_struct(&png, &info);
  return std::fclose(f) == 0;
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
  if (!write_png(path, a.width, a.height, rgb)) return fail(std::string("cannot write ") + path);
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 3) return fail("usage: xprobe close WINDOW | xprobe shot FILE [WINDOW]");
  Display* d = XOpenDisplay(nullptr);
  if (!d) return fail("cannot open the X display");
  const std::string verb = argv[1];
  Window w = DefaultRootWindow(d);
  int rc;
  if (verb == "close") {
    rc = parse_window(argv[2], &w) ? close_window(d, w) : fail(std::string("bad window id ") + argv[2]);
  } else if (verb == "shot") {
    rc = (argc > 3 && !parse_window(argv[3], &w)) ? fail(std::string("bad window id ") + argv[3]) : shot(d, argv[2], w);
  } else {
    rc = fail("unknown verb " + verb);
  }
  XCloseDisplay(d);
  return rc;
}
