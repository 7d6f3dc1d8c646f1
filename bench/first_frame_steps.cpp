// Where the time to the saver's first frame goes: the steps of the saver's start on X, as the
// SDL presenter and the ride take them, run and timed one by one in this process, on the X
// display in DISPLAY (bench/first_frame.sh starts an Xvfb of 1920x1080 and runs this after
// first_frame).
//   first_frame_steps PROGRAM PLATE [RUNS]
// The process's own start (exec, the dynamic loader with SDL's libraries, static set-up) is
// timed apart, as PROGRAM --version from fork to exit. The plate decodes on its thread from the
// first step on, as in the saver; "waiting for the decode" is what is left of it when the
// windows are up. Prints the median of each step over RUNS (default 9), in wall-clock time and
// in the processor time of the thread that takes the steps (the X server's work and the
// decoder's are not in the latter), which a loaded machine stretches far less.
#include <SDL.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <exception>
#include <map>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "dark_watch.h"
#include "frame_delta.h"
#include "plate_convert.h"
#include "plate_load.h"
#include "saver_windows.h"
#include "scene.h"
#include "sdl_session.h"

namespace {

using Clock = std::chrono::steady_clock;
using namespace gladewend;

double ms_between(Clock::time_point a, Clock::time_point b) {
  return std::chrono::duration<double, std::milli>(b - a).count();
}

double thread_cpu_ms() {
  timespec t{};
  clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
  return static_cast<double>(t.tv_sec) * 1e3 + static_cast<double>(t.tv_nsec) / 1e6;
}

struct Step {
  std::string name;
  double wall, cpu;  // ms
};

double median(std::vector<double> v) {
  std::sort(v.begin(), v.end());
  return v.size() % 2 ? v[v.size() / 2] : (v[v.size() / 2 - 1] + v[v.size() / 2]) / 2;
}

double process_start(const char* program) {
  const Clock::time_point t0 = Clock::now();
  const pid_t child = fork();
  if (child == 0) {
    if (!std::freopen("/dev/null", "w", stdout)) _exit(127);
    execl(program, program, "--version", static_cast<char*>(nullptr));
    _exit(127);
  }
  int status = 0;
  waitpid(child, &status, 0);
  if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) throw std::runtime_error(std::string("cannot run ") + program);
  return ms_between(t0, Clock::now());
}

// One start of the saver's first frame, its steps' times added to `steps` in order.
void first_frame(const std::string& plate_path, std::vector<Step>& steps) {
  Clock::time_point at = Clock::now();
  double cpu_at = thread_cpu_ms();
  const auto step = [&](const char* name) {
    const Clock::time_point now = Clock::now();
    const double cpu_now = thread_cpu_ms();
    steps.push_back({name, ms_between(at, now), cpu_now - cpu_at});
    at = now;
    cpu_at = cpu_now;
  };
  PlateLoad plate(std::filesystem::path(plate_path), plate_format(LIKELY_VIEW_FORMAT));
  SdlSession session(std::vector<std::string>{});
  step("display connection (probe, SDL's video system)");
  SDL_ShowCursor(SDL_DISABLE);
  SaverWindows windows(false);
  step("windows (the desktop's monitors, a window, mapped)");
  windows.present_black();
  step("the black frame shown");
  std::optional<DecodedPlate> decoded = plate.wait([] { return true; });
  step("waiting for the decode");
  std::vector<RideScreen> screens;
  windows.screens(screens);
  SDL_Surface* screen = screens.at(0).surface;
  const SharedPlate shared = plate_surface(std::move(*decoded));
  Scene scene(shared, screen->w, screen->h, screen->format->format);
  step("the scene (plate surface, veil, motes)");
  _dt = 1.0 / 30;
  scene.step(screen, 0.0);
  step("the first frame drawn");
  windows.present();
  step("the first frame presented");
  // The saver opens its dark watch only now, after the first frame.
  DarkWatch darkness;
  std::vector<unsigned long> x_windows;
  windows.x_windows(x_windows);
  darkness.watch(x_windows);
  step("(after it) the dark watch");
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 3) {
    std::fprintf(stderr, "usage: first_frame_steps PROGRAM PLATE [RUNS]\n");
    return 2;
  }
  const int runs = argc > 3 ? std::atoi(argv[3]) : 9;
  // As the program's entry sets them before a mode starts.
  setenv("DBUS_SESSION_BUS_ADDRESS", "disabled:", 0);
  SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
  SDL_SetHintWithPriority(SDL_HINT_VIDEO_ALLOW_SCREENSAVER, "1", SDL_HINT_OVERRIDE);
  try {
    std::vector<double> start;
    std::vector<std::string> order;
    std::map<std::string, std::vector<double>> walls, cpus;
    std::vector<double> wall_totals, cpu_totals;
    for (int i = 0; i < runs; ++i) {
      start.push_back(process_start(argv[1]));
      std::vector<Step> steps;
      first_frame(argv[2], steps);
      double wall = 0, cpu = 0;
      for (const Step& s : steps) {
        if (i == 0) order.push_back(s.name);
        walls[s.name].push_back(s.wall);
        cpus[s.name].push_back(s.cpu);
        wall += s.wall;
        cpu += s.cpu;
      }
      wall_totals.push_back(wall);
      cpu_totals.push_back(cpu);
    }
    std::printf("the saver's start, step by step (median of %d)            wall ms   its thread's CPU ms\n", runs);
    std::printf("  %-52s %7.1f\n", "process start (exec, libraries, --version)", median(start));
    for (const std::string& name : order)
      std::printf("  %-52s %7.1f %10.1f\n", name.c_str(), median(walls[name]), median(cpus[name]));
    std::printf("  %-52s %7.1f %10.1f\n", "all steps after the process start", median(wall_totals), median(cpu_totals));
  } catch (const std::exception& e) {
    std::fprintf(stderr, "first_frame_steps: %s\n", e.what());
    return 1;
  }
  return 0;
}
