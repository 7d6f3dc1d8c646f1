#include "ride_loop.h"

#include <algorithm>
#include <chrono>
#include <memory>

#include "constants.h"
#include "frame_delta.h"
#include "frame_limiter.h"
#include "scene.h"

namespace gladewend {

namespace {

constexpr double MAX_FRAME_DELTA = 0.05;  // s: a stall must not fling the motes

// The wall clock, which may be set back or forward during a run; the picture follows it.
double wall_seconds() {
  using namespace std::chrono;
  return duration<double>(system_clock::now().time_since_epoch()).count();
}

// Seconds on a clock that no one sets: what the input guards measure.
double steady_seconds() {
  using namespace std::chrono;
  return duration<double>(steady_clock::now().time_since_epoch()).count();
}

}  // namespace

void ride(const RideOutput& out) {
  // The frames are drawn in software into the window's own surface, which SDL then shows as it
  // is (on X through shared memory). SDL would otherwise show it through a texture of a 3D
  // renderer, which without a GPU (a software GL, Xvfb, a virtual machine) costs several times
  // the frame itself: with it, the saver at 1920x1080 took half a core. Must precede the first
  // request for a window's surface.
  SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
  SDL_Surface* screen = out.screen();
  auto scene = std::make_unique<Scene>(screen->w, screen->h, screen->format->format);
  // Created after the scene, so loading the plate counts into neither the first delta nor t.
  FrameLimiter limiter;
  const double start = wall_seconds();
  const double steady_start = steady_seconds();
  bool running = true;
  while (running) {
    _dt = std::min(static_cast<double>(limiter.tick(FPS)) / 1000.0, MAX_FRAME_DELTA);
    const double t = wall_seconds() - start;
    running = out.keep_running(steady_seconds() - steady_start);
    screen = out.screen();
    if (screen->w != scene->w || screen->h != scene->h)
      scene = std::make_unique<Scene>(screen->w, screen->h, screen->format->format);
    scene->step(screen, t);
    out.present();
  }
}

}  // namespace gladewend
