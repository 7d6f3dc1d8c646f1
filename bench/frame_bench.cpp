// Whole frames: the veil's wash over a 1920 × 1080 frame, and one Scene step of the saver at
// 1920 × 1080 with the real painting, in the sun shaft (veil drawn) and outside it.
#include <SDL.h>

#include <cstdlib>
#include <cstring>
#include <string>

#include "bench_frames.h"
#include "cycle.h"
#include "frame_delta.h"
#include "scene.h"
#include "wash.h"

namespace gladewend::bench {
namespace {

// The veil at the shaft's brightest moment, over a frame in RGB888.
void veil_wash(benchmark::State& state) {
  const std::uint32_t color = std::uint32_t{VEIL_COLOR.r} << 16 | std::uint32_t{VEIL_COLOR.g} << 8 | VEIL_COLOR.b;
  const int opacity = static_cast<int>(VEIL_FULL_OPACITY);
  Frame frame(FRAME_WIDTH, FRAME_HEIGHT);
  std::memset(frame.bytes.get(), 90, static_cast<std::size_t>(frame.stride()) * FRAME_HEIGHT);
  for (auto _ : state) {
    apply_wash(PixelTarget{frame.bytes.get(), FRAME_WIDTH, FRAME_HEIGHT, frame.stride()}, color, opacity);
    benchmark::ClobberMemory();
  }
  set_output_pixels(state, double{FRAME_WIDTH} * FRAME_HEIGHT);
}

// The saver's frames from t0 on at 30 per second, one second of them over and over, so the
// crop moves and changes size as in the ride.
void scene_step(benchmark::State& state, double t0) {
  // As on an X display: the window surface is 32-bit RGB without alpha.
  SDL_Surface* raw = SDL_CreateRGBSurfaceWithFormat(0, FRAME_WIDTH, FRAME_HEIGHT, 32, SDL_PIXELFORMAT_RGB888);
  if (!raw) {
    state.SkipWithError(SDL_GetError());
    return;
  }
  const SurfacePtr screen(raw);
  Scene scene(load_plate(GLADEWEND_PLATE_PATH, screen->format->format), FRAME_WIDTH, FRAME_HEIGHT, screen->format->format);
  _dt = 1.0 / 30;
  int frame = 0;
  for (auto _ : state) {
    scene.step(screen.get(), t0 + (frame % 30) / 30.0);
    benchmark::ClobberMemory();
    ++frame;
  }
  set_output_pixels(state, double{FRAME_WIDTH} * FRAME_HEIGHT);
}

const bool registered = [] {
  setenv("SDL_VIDEODRIVER", "dummy", 0);  // nothing here needs a display
  add_case("veil wash 1920x1080 at 150/ours", veil_wash);
  add_case("Scene step 1920x1080, sun shaft t=40..41s, veil and motes/ours", scene_step, 40.0);
  add_case("Scene step 1920x1080, ride t=10..11s, motes/ours", scene_step, 10.0);
  return true;
}();

}  // namespace
}  // namespace gladewend::bench
