// How soon the saver shows its first frame, against how long a common decoder takes only to
// decode the same plate, measured in one run on the same machine.
//   first_frame PROGRAM PLATE [RUNS]
// On the X display in DISPLAY (bench/first_frame.sh starts an Xvfb of 1920x1080): each run
// starts PROGRAM (the saver, full screen) and times from just before exec until a pixel of its
// window first shows something other than black, which is when its first frame was presented.
// Between runs, the same plate is decoded by Pillow, in one Python process (/usr/bin/python3)
// started before the first run that has already imported it and decodes the plate whenever asked,
// as a program that has Pillow loaded would; by libpng in this process; and by the program's own
// decoder in this process, with large pages and without. Prints the medians and the ratio of the
// first frame to Pillow's decode.
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <fcntl.h>
#include <png.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "plate_load.h"

namespace {

using Clock = std::chrono::steady_clock;

double ms_since(Clock::time_point t0) { return std::chrono::duration<double, std::milli>(Clock::now() - t0).count(); }

double median(std::vector<double> v) {
  std::sort(v.begin(), v.end());
  return v.size() % 2 ? v[v.size() / 2] : (v[v.size() / 2 - 1] + v[v.size() / 2]) / 2;
}

[[noreturn]] void fail(const std::string& why) {
  std::fprintf(stderr, "first_frame: %s\n", why.c_str());
  std::exit(1);
}

// The first window mapped on the root after `t0`, then the moment a strip across the middle of
// the screen is no longer all black, which is when the first frame was presented. Polls the
// server once a millisecond with one small GetImage: a busier probe takes the X server's time
// from the program it measures (four requests every 0.2 ms made the first frame look 50 % later).
double time_to_first_frame(Display* d, pid_t child, Clock::time_point t0) {
  const Window root = DefaultRootWindow(d);
  Window shown = 0;
  while (!shown) {
    while (XPending(d)) {
      XEvent e;
      XNextEvent(d, &e);
      if (e.type == MapNotify && e.xmap.event == root) shown = e.xmap.window;
    }
    if (waitpid(child, nullptr, WNOHANG) == child) fail("the program ended before it showed a window");
    if (ms_since(t0) > 20000) fail("no window within 20 s");
    if (!shown) std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  const int w = DisplayWidth(d, DefaultScreen(d)), h = DisplayHeight(d, DefaultScreen(d));
  const int strip = std::min(w, 512);  // pixels
  for (;;) {
    if (XImage* img = XGetImage(d, root, (w - strip) / 2, h / 2, unsigned(strip), 1, AllPlanes, ZPixmap)) {
      bool drawn = false;
      for (int x = 0; x < strip && !drawn; ++x) drawn = XGetPixel(img, x, 0) & 0xFFFFFF;
      XDestroyImage(img);
      if (drawn) return ms_since(t0);
    }
    if (ms_since(t0) > 20000) fail("nothing drawn within 20 s");
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
}

double saver_run(Display* d, const char* program) {
  XSync(d, True);  // events of the runs before are not this run's
  const Clock::time_point t0 = Clock::now();
  const pid_t child = fork();
  if (child == 0) {
    execl(program, program, static_cast<char*>(nullptr));
    _exit(127);
  }
  const double ms = time_to_first_frame(d, child, t0);
  kill(child, SIGTERM);
  waitpid(child, nullptr, 0);
  XSync(d, True);
  return ms;
}

// A Python process with Pillow imported (its image plugins too, which Pillow otherwise imports at
// the first open), which decodes the file named on each line of its input and answers with the
// milliseconds that took.
class Pillow {
 public:
  Pillow() {
    int in[2], out[2];
    if (pipe2(in, O_CLOEXEC) != 0 || pipe2(out, O_CLOEXEC) != 0) fail("cannot make pipes for python3");
    pid_ = fork();
    if (pid_ == 0) {
      dup2(in[0], 0);
      dup2(out[1], 1);
      close(in[1]);
      close(out[0]);
      // Debian's own Python, where python3-pil installs Pillow, whatever else is first on the PATH.
      execl("/usr/bin/python3", "python3", "-u", "-c",
            "import sys, time\nfrom PIL import Image\nImage.preinit()\n"
            "for line in sys.stdin:\n"
            "    t = time.perf_counter()\n"
            "    Image.open(line.rstrip('\\n')).load()\n"
            "    print((time.perf_counter() - t) * 1000)\n",
            static_cast<char*>(nullptr));
      _exit(127);
    }
    close(in[0]);
    close(out[1]);
    to_ = fdopen(in[1], "w");
    from_ = fdopen(out[0], "r");
  }
  ~Pillow() {
    std::fclose(to_);
    std::fclose(from_);
    waitpid(pid_, nullptr, 0);
  }
  double decode(const std::string& plate) {
    double ms = -1;
    if (std::fprintf(to_, "%s\n", plate.c_str()) < 0 || std::fflush(to_) != 0 || std::fscanf(from_, "%lf", &ms) != 1 ||
        ms < 0)
      fail("Pillow could not decode " + plate + " (is python3-pil installed?)");
    return ms;
  }

 private:
  pid_t pid_;
  FILE* to_;
  FILE* from_;
};

double libpng_decode(const std::string& plate) {
  const Clock::time_point t0 = Clock::now();
  png_image image{};
  image.version = PNG_IMAGE_VERSION;
  if (!png_image_begin_read_from_file(&image, plate.c_str())) fail("libpng: " + std::string(image.message));
  image.format = PNG_FORMAT_RGB;
  std::vector<png_byte> rgb(PNG_IMAGE_SIZE(image));
  if (!png_image_finish_read(&image, nullptr, rgb.data(), 0, nullptr)) fail("libpng: " + std::string(image.message));
  return ms_since(t0);
}

double own_decode(const std::string& plate, bool large_pages) {
  gladewend::PixelBuffer::set_small_pages_only(!large_pages);
  const std::atomic<bool> never{false};
  const Clock::time_point t0 = Clock::now();
  const gladewend::PlatePixels px = gladewend::read_plate_pixels(plate, {16, 8, 0}, never);
  // The first frame reads every pixel; the faults on first touch are part of the cost.
  volatile std::uint32_t sink = 0;
  for (int y = 0; y < px.h; y += 1) sink = sink + px.row(y)[px.w / 2];
  return ms_since(t0);
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 3) fail("usage: first_frame PROGRAM PLATE [RUNS]");
  const char* program = argv[1];
  const std::string plate = argv[2];
  const int runs = argc > 3 ? std::atoi(argv[3]) : 9;
  Pillow python;  // before the display's connection, which it would otherwise inherit
  Display* d = XOpenDisplay(nullptr);
  if (!d) fail("cannot open the display");
  XSelectInput(d, DefaultRootWindow(d), SubstructureNotifyMask);

  std::vector<double> first, pillow, libpng, own_large, own_small;
  for (int i = 0; i < runs; ++i) {
    first.push_back(saver_run(d, program));
    pillow.push_back(python.decode(plate));
    libpng.push_back(libpng_decode(plate));
    own_large.push_back(own_decode(plate, true));
    own_small.push_back(own_decode(plate, false));
  }
  const double f = median(first), p = median(pillow);
  std::printf("first frame of the saver, 1920x1080 (median of %d): %7.1f ms\n", runs, f);
  std::printf("Pillow's decode of the plate, already imported   : %7.1f ms  (first frame / this: %.2f)\n", p, f / p);
  std::printf("libpng's decode of the plate (simplified, RGB)   : %7.1f ms\n", median(libpng));
  std::printf("own decoder into the screen's format, large pages: %7.1f ms\n", median(own_large));
  std::printf("own decoder into the screen's format, small pages: %7.1f ms\n", median(own_small));
  XCloseDisplay(d);
  return 0;
}
