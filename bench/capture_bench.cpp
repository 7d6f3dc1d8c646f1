// The cost of writing check frames: a whole default capture at 1920 × 1080 (start-up, 840
// frames, five PNGs, every file in place) against rendering its 840 frames alone, with the
// scene already built. The start-up counts into the whole capture only. Runs alternate, so a load that comes and goes falls on both; prints the
// median of each and their ratio.
//   capture_bench [RUNS]   (default 5 of each; needs plate.png beside it, as the program does)
#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "capture.h"
#include "kept_frames.h"
#include "plate_convert.h"
#include "frame_delta.h"
#include "scene.h"
#include "sdl_session.h"

namespace {

using namespace gladewend;
constexpr int W = 1920, H = 1080;  // pixels
constexpr double SECONDS = CAPTURE_SECONDS;

double now() {
  using namespace std::chrono;
  return duration<double>(steady_clock::now().time_since_epoch()).count();
}

struct Alone {
  double startup, frames;  // s
};

// The frames of the capture, rendered as the capture renders them, and nothing saved; and
// apart from them the start-up that the whole capture also goes through.
Alone render_alone() {
  const double t_start = now();
  SdlSession sdl;
  WindowPtr window(SDL_CreateWindow("", SDL_WINDOWPOS_UNDEFINED, SDL_WINDOWPOS_UNDEFINED, W, H, 0));
  SDL_Surface* screen = window_surface(window.get());
  Scene scene(W, H, screen->format->format);
  const std::int64_t total = capture_frame_count(SECONDS);
  _dt = 1.0 / CAPTURE_FPS;
  const double t0 = now();
  for (std::int64_t i = 0; i < total; ++i) scene.step(screen, static_cast<double>(i) / CAPTURE_FPS);
  return {t0 - t_start, now() - t0};
}

// The whole capture, its "saved" lines sent nowhere.
double capture_whole(const std::filesystem::path& dir) {
  std::fflush(stdout);
  const int saved_stdout = dup(1), null = open("/dev/null", O_WRONLY);
  dup2(null, 1);
  const double t0 = now();
  CaptureArgs args;
  args.out_dir = dir.string();
  args.seconds = SECONDS;
  args.w = W;
  args.h = H;
  PlateLoad plate(std::nullopt, plate_format(LIKELY_VIEW_FORMAT));  // the plate beside the program
  const int status = run_capture(plate, args);
  const double t = now() - t0;
  std::fflush(stdout);
  dup2(saved_stdout, 1);
  close(null);
  close(saved_stdout);
  if (status != 0) {
    std::fprintf(stderr, "capture_bench: the capture failed with status %d\n", status);
    std::exit(1);
  }
  return t;
}

double median(std::vector<double> v) {
  std::sort(v.begin(), v.end());
  return v.size() % 2 ? v[v.size() / 2] : (v[v.size() / 2 - 1] + v[v.size() / 2]) / 2;
}

}  // namespace

int main(int argc, char** argv) {
  const int runs = argc > 1 ? std::max(1, std::atoi(argv[1])) : 5;
  setenv("SDL_VIDEODRIVER", "dummy", 0);
  const std::filesystem::path dir = std::filesystem::temp_directory_path() / ("capture_bench." + std::to_string(getpid()));
  std::vector<double> startup, alone, whole;
  for (int i = 0; i < runs; ++i) {
    const Alone a = render_alone();
    startup.push_back(a.startup);
    alone.push_back(a.frames);
    whole.push_back(capture_whole(dir));
  }
  std::filesystem::remove_all(dir);
  const double a = median(alone), c = median(whole);
  std::printf("1920x1080, %g s, %d runs of each, medians:\n", SECONDS, runs);
  std::printf("  start-up (SDL, plate, scene):       %.3f s (not in the frames' time)\n", median(startup));
  std::printf("  rendering its 840 frames alone:     %.3f s\n", a);
  std::printf("  the whole capture with 5 PNGs:      %.3f s\n", c);
  std::printf("  ratio to the frames alone:          %.2f\n", c / a);
  std::printf("  ratio to start-up and frames:       %.2f\n", c / (median(startup) + a));
  return 0;
}
