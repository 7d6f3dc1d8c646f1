#pragma once
// What the decoder targets share: the screen orders they decode into, and the checks on what
// they decoded or the reason they refused.
#include <atomic>
#include <cstdint>
#include <exception>
#include <string>

#include "failure.h"
#include "fuzz_input.h"
#include "pixel_buffer.h"

namespace gladewend::fuzz {

// A common screen order that libjpeg writes directly, and one that no decoder can write
// directly, so that both roads into the pixels are taken; chosen by the input's length.
inline PixelOrder order_for(std::size_t size) { return size % 2 ? PixelOrder{2, 12, 22} : PixelOrder{16, 8, 0}; }

// Every pixel read, so that a short buffer shows under the sanitizer.
inline void check_pixels(const PlatePixels& px, PixelOrder order) {
  if (!px.w) return;
  require(px.w > 0 && px.h > 0 && px.pitch >= std::size_t(px.w) * 4, "a decoded plate of no size");
  // Where the decoder composes each pixel itself (no byte-aligned order), the bits outside the
  // colors stay 0; where libjpeg writes the order straight, its padding byte is 255.
  const std::uint32_t colors = order.pixel(255, 255, 255);
  std::uint32_t outside = 0;
  for (int y = 0; y < px.h; ++y)
    for (int x = 0; x < px.w; ++x) outside |= px.row(y)[x] & ~colors;
  require(outside == 0 || order.r_shift % 8 == 0, "bits set outside the colors of a composed pixel");
}

// Runs `decode` (pixels from the input in an order) and checks what comes of it: pixels, or
// a one-line Failure that names `path` when there is one.
template <class Decode>
void decode_and_check(std::size_t size, Decode decode, const std::string& path = "") {
  const PixelOrder order = order_for(size);
  const std::atomic<bool> cancel{false};
  try {
    check_pixels(decode(order, cancel), order);
  } catch (const Failure& f) {
    require_one_line(f.what());
    require(std::string(f.what()).find(path) != std::string::npos, "a plate's failure that does not name it");
  }
}

}  // namespace gladewend::fuzz
