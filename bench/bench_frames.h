#pragma once
// What the benchmarks share: the floor's frame size, the scaling cases, a plate of noise, and
// output frames aligned as SDL aligns surface pixels.
//
// Every benchmark reports wall-clock time per frame and its output pixels as the counter "px";
// script/bench turns the medians of one run into ns per output pixel and the ratio to the floor.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <memory>
#include <new>
#include <random>
#include <string>
#include <utility>
#include <vector>

namespace gladewend::bench {

constexpr int FRAME_WIDTH = 1920, FRAME_HEIGHT = 1080;  // pixels of the floor's frame
constexpr int PLATE_WIDTH = 2400, PLATE_HEIGHT = 1800;  // pixels of the painting

// A crop of cw × ch, centred in the plate and read in place, scaled to dw × dh.
struct ScaleCase {
  const char* name;
  int cw, ch, dw, dh;
};
inline constexpr ScaleCase SCALE_CASES[] = {
    {"2400x1350->1920x1080", 2400, 1350, 1920, 1080},  // zoom 1 on a 1080p screen
    {"1951x1097->1920x1080", 1951, 1097, 1920, 1080},  // the deepest zoom on it
    {"2400x1350->1280x720", 2400, 1350, 1280, 720},
    {"2400x1350->3840x2160", 2400, 1350, 3840, 2160},  // a 4K screen: growing both ways
};

struct Image {
  int width, height;
  std::vector<std::uint8_t> px;  // 4 bytes a pixel, rows packed
  std::ptrdiff_t stride() const { return std::ptrdiff_t{width} * 4; }
  const std::uint8_t* at(int x, int y) const { return px.data() + y * stride() + x * 4; }
};

// The plate as noise: the scalers' speed does not depend on the picture.
inline const Image& noise_plate() {
  static const Image img = [] {
    Image i{PLATE_WIDTH, PLATE_HEIGHT, std::vector<std::uint8_t>(std::size_t{PLATE_WIDTH} * PLATE_HEIGHT * 4)};
    std::mt19937 rng(7);
    for (auto& b : i.px) b = static_cast<std::uint8_t>(rng());
    return i;
  }();
  return img;
}

// A w × h frame of packed rows starting on a 64-byte boundary.
struct Frame {
  static constexpr std::align_val_t ALIGN{64};
  struct Free {
    void operator()(std::uint8_t* p) const { ::operator delete[](p, ALIGN); }
  };
  int width, height;
  std::unique_ptr<std::uint8_t[], Free> bytes;
  Frame(int w, int h)
      : width(w),
        height(h),
        bytes(static_cast<std::uint8_t*>(::operator new[](static_cast<std::size_t>(w) * h * 4, ALIGN))) {}
  std::ptrdiff_t stride() const { return std::ptrdiff_t{width} * 4; }
};

inline void set_output_pixels(benchmark::State& state, double pixels) { state.counters["px"] = pixels; }

// Registers one case with the settings every table row shares.
template <class... Args>
benchmark::internal::Benchmark* add_case(const std::string& name, Args&&... args) {
  return benchmark::RegisterBenchmark(name.c_str(), std::forward<Args>(args)...)
      ->Unit(benchmark::kMicrosecond)
      ->UseRealTime();
}

}  // namespace gladewend::bench
