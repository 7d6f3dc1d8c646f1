// The smooth scaler's speed on the frames the saver draws, beside the floor of copying one
// 1920 × 1080 frame with memcpy. Every case reports, besides wall-clock time per frame, its ns
// per output pixel and its time as a multiple of the floor ("x_floor") measured in the same run.
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdint>
#include <cstring>
#include <memory>
#include <new>
#include <random>
#include <string>
#include <vector>

#include "scaler.h"
#include "scaler_isa.h"

namespace gladewend {
namespace {

constexpr int kFrameWidth = 1920, kFrameHeight = 1080;  // pixels of the floor's frame
constexpr int kPlateWidth = 2400, kPlateHeight = 1800;  // pixels of the painting

// Seconds per copy of one floor frame, from the floor benchmark when it ran in this process.
double floor_seconds = 0;

struct Image {
  int width, height;
  std::vector<std::uint8_t> px;
  std::ptrdiff_t stride() const { return std::ptrdiff_t{width} * 4; }
};

Image make_image(int w, int h) {
  Image img{w, h, std::vector<std::uint8_t>(static_cast<std::size_t>(w) * h * 4)};
  std::mt19937 rng(7);
  for (auto& b : img.px) b = static_cast<std::uint8_t>(rng());
  return img;
}

// A frame buffer aligned as SDL aligns surface pixels for vector code.
struct Frame {
  static constexpr std::align_val_t kAlign{64};
  struct Free {
    void operator()(std::uint8_t* p) const { ::operator delete[](p, kAlign); }
  };
  std::unique_ptr<std::uint8_t[], Free> bytes;
  PixelTarget view;
  Frame(int w, int h)
      : bytes(static_cast<std::uint8_t*>(::operator new[](static_cast<std::size_t>(w) * h * 4, kAlign))),
        view{bytes.get(), w, h, std::ptrdiff_t{w} * 4} {}
};

const Image& plate() {
  static const Image img = make_image(kPlateWidth, kPlateHeight);
  return img;
}

double measure_floor() {
  std::vector<std::uint8_t> a(std::size_t{kFrameWidth} * kFrameHeight * 4, 1), b(a.size());
  double best = 1e9;
  for (int i = 0; i < 50; ++i) {
    const auto t0 = std::chrono::steady_clock::now();
    std::memcpy(b.data(), a.data(), a.size());
    benchmark::ClobberMemory();
    best = std::min(best, std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count());
  }
  return best;
}

// Wall-clock seconds from `start` to now, per iteration of `state`.
double seconds_per_frame(const benchmark::State& state, std::chrono::steady_clock::time_point start) {
  const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  return seconds / static_cast<double>(state.iterations());
}

void report(benchmark::State& state, double frame_seconds, double output_pixels) {
  if (floor_seconds == 0) floor_seconds = measure_floor();
  state.counters["x_floor"] = frame_seconds / floor_seconds;
  state.counters["ns_per_px"] = frame_seconds * 1e9 / output_pixels;
}

void BM_memcpy_floor(benchmark::State& state) {
  std::vector<std::uint8_t> a(std::size_t{kFrameWidth} * kFrameHeight * 4, 1), b(a.size());
  const auto t0 = std::chrono::steady_clock::now();
  for (auto _ : state) {
    std::memcpy(b.data(), a.data(), a.size());
    benchmark::ClobberMemory();
  }
  floor_seconds = seconds_per_frame(state, t0);
  report(state, floor_seconds, double{kFrameWidth} * kFrameHeight);
}
BENCHMARK(BM_memcpy_floor)->Unit(benchmark::kMicrosecond)->UseRealTime();

// A crop of cw × ch read in place, centred in the plate, scaled to dw × dh.
void BM_scale(benchmark::State& state, int cw, int ch, int dw, int dh, const std::string& isa) {
  SmoothScaler scaler;
  if (!ScalerInstructionSet::pin(scaler, isa)) {
    state.SkipWithError(("this processor does not run " + isa).c_str());
    return;
  }
  const Image& p = plate();
  const int cx = (p.width - cw) / 2, cy = (p.height - ch) / 2;
  const PixelRect src{p.px.data() + cy * p.stride() + cx * 4, cw, ch, p.stride()};
  const Frame out(dw, dh);
  const auto t0 = std::chrono::steady_clock::now();
  for (auto _ : state) {
    scaler.scale(src, out.view);
    benchmark::ClobberMemory();
  }
  report(state, seconds_per_frame(state, t0), static_cast<double>(dw) * dh);
  state.SetLabel(ScalerInstructionSet::kernels(scaler));
}

// The zoom of the ride: the crop shrinks by a pixel or so every few frames, and each new size
// rebuilds the tables. Here every frame has a new size, the worst case of that.
void BM_scale_every_frame_a_new_size(benchmark::State& state) {
  SmoothScaler scaler;
  const Image& p = plate();
  const Frame out(kFrameWidth, kFrameHeight);
  int step = 0;
  const auto t0 = std::chrono::steady_clock::now();
  for (auto _ : state) {
    const int cw = 2400 - step % 449, ch = cw * 9 / 16;
    const PixelRect src{p.px.data(), cw, ch, p.stride()};
    scaler.scale(src, out.view);
    benchmark::ClobberMemory();
    ++step;
  }
  report(state, seconds_per_frame(state, t0), double{kFrameWidth} * kFrameHeight);
  state.SetLabel(ScalerInstructionSet::kernels(scaler));
}

struct Case {
  const char* name;
  int cw, ch, dw, dh;
};
constexpr Case kCases[] = {
    {"2400x1350->1920x1080", 2400, 1350, 1920, 1080},  // zoom 1 on a 1080p screen
    {"1951x1097->1920x1080", 1951, 1097, 1920, 1080},  // the deepest zoom on it
    {"2400x1350->1280x720", 2400, 1350, 1280, 720},
    {"2400x1350->3840x2160", 2400, 1350, 3840, 2160},  // a 4K screen: growing both ways
};

const bool registered = [] {
  for (const std::string& isa : ScalerInstructionSet::available())
    for (const Case& c : kCases)
      benchmark::RegisterBenchmark(("BM_scale/" + std::string(c.name) + "/" + isa).c_str(), BM_scale, c.cw, c.ch,
                                   c.dw, c.dh, isa)
          ->Unit(benchmark::kMicrosecond)
          ->UseRealTime();
  benchmark::RegisterBenchmark("BM_scale_every_frame_a_new_size/->1920x1080", BM_scale_every_frame_a_new_size)
      ->Unit(benchmark::kMicrosecond)
      ->UseRealTime();
  return true;
}();

}  // namespace
}  // namespace gladewend
