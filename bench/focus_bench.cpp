// The focus of a 12-megapixel photo against the decoding of that photo: the analysis runs after
// every decode of a picture of the user's own, on the worker that decodes it, and should cost a
// small fraction of the decode.
//
//   build-bench/focus_bench --benchmark_repetitions=5 --benchmark_report_aggregates_only=true
#include <benchmark/benchmark.h>

#include <algorithm>
#include <atomic>

#include "focus.h"
#include "focus_pictures.h"
#include "jpeg_plate.h"
#include "jpeg_writer.h"

namespace {

using namespace gladewend;

constexpr int PHOTO_W = 4000, PHOTO_H = 3000;  // a phone's 12 MP
constexpr PixelOrder ORDER{16, 8, 0};

std::uint32_t hash(int x, int y, int c) {
  std::uint32_t h = static_cast<std::uint32_t>(x) * 73856093u ^ static_cast<std::uint32_t>(y) * 19349663u ^
                    static_cast<std::uint32_t>(c) * 83492791u;
  h ^= h >> 13;
  h *= 0x5bd1e995u;
  return h ^ (h >> 15);
}

// A road through grass under a sky, trunks at the sides, grain everywhere, as a camera's JPEG.
const std::vector<std::uint8_t>& photo() {
  static const std::vector<std::uint8_t> bytes = [] {
    const test::Painting p = test::road(PHOTO_W, PHOTO_H, 0.4, 0.45);
    const PixelRect px = p.rect();
    return testing::encode_jpeg(PHOTO_W, PHOTO_H, false, false, [&](std::vector<JSAMPLE>& row, unsigned y) {
             const auto* src = reinterpret_cast<const std::uint32_t*>(px.data + y * px.stride);
             for (int x = 0; x < PHOTO_W; ++x)
               for (int c = 0; c < 3; ++c) {
                 // A sensor's grain of a few levels, which a camera's JPEG carries too.
                 const int grain = static_cast<int>(hash(x, y, c) % 13) - 6;
                 row[3 * x + c] = static_cast<JSAMPLE>(std::clamp(static_cast<int>((src[x] >> (16 - 8 * c)) & 0xff) + grain, 0, 255));
               }
           }).bytes;
  }();
  return bytes;
}

void decode_12mp(benchmark::State& state) {
  const std::atomic<bool> cancel{false};
  state.counters["megabytes"] = static_cast<double>(photo().size()) / 1e6;
  for (auto _ : state) benchmark::DoNotOptimize(decode_jpeg_plate(photo(), ORDER, cancel).w);
}
BENCHMARK(decode_12mp)->Unit(benchmark::kMillisecond);

void focus_12mp(benchmark::State& state) {
  const std::atomic<bool> cancel{false};
  const PlatePixels pixels = decode_jpeg_plate(photo(), ORDER, cancel);
  const PixelRect rect{pixels.memory.data(), pixels.w, pixels.h, static_cast<std::ptrdiff_t>(pixels.pitch)};
  for (auto _ : state) benchmark::DoNotOptimize(find_focus(rect, ChannelShifts{16, 8, 0}).at.x);
}
BENCHMARK(focus_12mp)->Unit(benchmark::kMillisecond);

}  // namespace
