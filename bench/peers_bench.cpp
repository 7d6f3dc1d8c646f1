// Other scalers on the same cases as ours: SDL's bilinear stretch and stb_image_resize's box
// filter, each reading the crop in place in the plate.
#include <SDL.h>

#define STB_IMAGE_RESIZE_IMPLEMENTATION
#include <stb/stb_image_resize.h>

#include <string>

#include "bench_frames.h"

namespace gladewend::bench {
namespace {

struct SurfaceFree {
  void operator()(SDL_Surface* s) const { SDL_FreeSurface(s); }
};
using Surface = std::unique_ptr<SDL_Surface, SurfaceFree>;

void sdl_stretch_linear(benchmark::State& state, ScaleCase c) {
  const Image& p = noise_plate();
  // Both in the window surface's format on X; SDL stretches only between equal formats.
  Surface plate(SDL_CreateRGBSurfaceWithFormatFrom(const_cast<std::uint8_t*>(p.px.data()), p.width, p.height, 32,
                                                   static_cast<int>(p.stride()), SDL_PIXELFORMAT_RGB888));
  Surface out(SDL_CreateRGBSurfaceWithFormat(0, c.dw, c.dh, 32, SDL_PIXELFORMAT_RGB888));
  if (!plate || !out) {
    state.SkipWithError(SDL_GetError());
    return;
  }
  const SDL_Rect crop{(p.width - c.cw) / 2, (p.height - c.ch) / 2, c.cw, c.ch};
  for (auto _ : state) {
    if (SDL_SoftStretchLinear(plate.get(), &crop, out.get(), nullptr) != 0) {
      state.SkipWithError(SDL_GetError());
      return;
    }
    benchmark::ClobberMemory();
  }
  set_output_pixels(state, static_cast<double>(c.dw) * c.dh);
}

void stb_box(benchmark::State& state, ScaleCase c) {
  const Image& p = noise_plate();
  Frame out(c.dw, c.dh);
  for (auto _ : state) {
    // Four channels, none of them alpha, in linear space: a plain box average of every byte.
    if (!stbir_resize_uint8_generic(p.at((p.width - c.cw) / 2, (p.height - c.ch) / 2), c.cw, c.ch,
                                    static_cast<int>(p.stride()), out.bytes.get(), c.dw, c.dh,
                                    static_cast<int>(out.stride()), 4, STBIR_ALPHA_CHANNEL_NONE, 0, STBIR_EDGE_CLAMP,
                                    STBIR_FILTER_BOX, STBIR_COLORSPACE_LINEAR, nullptr)) {
      state.SkipWithError("stbir_resize_uint8_generic failed");
      return;
    }
    benchmark::ClobberMemory();
  }
  set_output_pixels(state, static_cast<double>(c.dw) * c.dh);
}

const bool registered = [] {
  for (const ScaleCase& c : SCALE_CASES) {
    add_case(std::string(c.name) + "/SDL_SoftStretchLinear", sdl_stretch_linear, c);
    add_case(std::string(c.name) + "/stb box", stb_box, c);
  }
  return true;
}();

}  // namespace
}  // namespace gladewend::bench
