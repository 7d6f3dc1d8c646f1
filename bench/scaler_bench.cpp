// The floor, a memcpy of one 1920 × 1080 frame, and our smooth scaler on the frames the saver
// draws, on every instruction set this processor runs: with the plate's padding byte declared,
// as the saver declares it, and on the widest set also with all four bytes scaled.
#include <bit>
#include <cstring>
#include <string>

#include "bench_frames.h"
#include "pixel_layout.h"
#include "scaler.h"
#include "scaler_testing.h"

namespace gladewend::bench {
namespace {

void floor_memcpy(benchmark::State& state) {
  std::vector<std::uint8_t> a(std::size_t{FRAME_WIDTH} * FRAME_HEIGHT * 4, 1), b(a.size());
  for (auto _ : state) {
    std::memcpy(b.data(), a.data(), a.size());
    benchmark::ClobberMemory();
  }
  set_output_pixels(state, double{FRAME_WIDTH} * FRAME_HEIGHT);
}

// The saver's plate is XRGB8888 (or XBGR8888): its fourth byte in memory is padding.
const int SAVERS_PADDING = padding_byte(0x00FFFFFF, std::endian::native == std::endian::little);

void scale(benchmark::State& state, ScaleCase c, const std::string& isa, bool padded) {
  SmoothScaler scaler;
  if (!ScalerInstructionSet::pin(scaler, isa)) {
    state.SkipWithError(("this processor does not run " + isa).c_str());
    return;
  }
  if (padded) scaler.set_padding(SAVERS_PADDING);
  const Image& p = noise_plate();
  const PixelRect src{p.at((p.width - c.cw) / 2, (p.height - c.ch) / 2), c.cw, c.ch, p.stride()};
  Frame out(c.dw, c.dh);
  const PixelTarget dst{out.bytes.get(), c.dw, c.dh, out.stride()};
  for (auto _ : state) {
    scaler.scale(src, dst);
    benchmark::ClobberMemory();
  }
  set_output_pixels(state, static_cast<double>(c.dw) * c.dh);
  state.SetLabel(ScalerInstructionSet::kernels(scaler));
}

// The zoom of the ride: the crop shrinks by a pixel or so every few frames, and each new size
// rebuilds the tables. Here every frame has a new size, the worst case of that.
void scale_every_frame_a_new_size(benchmark::State& state) {
  SmoothScaler scaler;
  scaler.set_padding(SAVERS_PADDING);
  const Image& p = noise_plate();
  Frame out(FRAME_WIDTH, FRAME_HEIGHT);
  const PixelTarget dst{out.bytes.get(), FRAME_WIDTH, FRAME_HEIGHT, out.stride()};
  int step = 0;
  for (auto _ : state) {
    const int cw = 2400 - step % 449, ch = cw * 9 / 16;
    scaler.scale(PixelRect{p.px.data(), cw, ch, p.stride()}, dst);
    benchmark::ClobberMemory();
    ++step;
  }
  set_output_pixels(state, double{FRAME_WIDTH} * FRAME_HEIGHT);
  state.SetLabel(ScalerInstructionSet::kernels(scaler));
}

const bool registered = [] {
  add_case("memcpy 1920x1080x4/floor", floor_memcpy);
  const auto isas = ScalerInstructionSet::available();
  for (const ScaleCase& c : SCALE_CASES) {
    // The widest first: it is the one the program runs here.
    for (auto isa = isas.rbegin(); isa != isas.rend(); ++isa)
      add_case(std::string(c.name) + "/ours " + *isa, scale, c, *isa, true);
    // Any 32-bit format: the fourth byte scaled too, as the peers scale it.
    add_case(std::string(c.name) + "/ours " + isas.back() + ", 4 bytes", scale, c, isas.back(), false);
  }
  add_case("2400x1350..1952x1098->1920x1080, a new size every frame/ours", scale_every_frame_a_new_size);
  return true;
}();

}  // namespace
}  // namespace gladewend::bench
