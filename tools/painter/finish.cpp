#include "finish.h"

#include <algorithm>
#include <cmath>

#include "random.h"

namespace painter {
namespace {

// Highlights roll off softly instead of clipping, so the sunlit opening stays creamy.
float tone(float x) {
  constexpr float knee = 0.82f;
  if (x <= knee) return std::max(x, 0.0f);
  const float over = x - knee;
  return knee + (1.0f - knee) * (1.0f - std::exp(-over / (1.0f - knee)));
}

}  // namespace

Picture finish(const Canvas& canvas, uint64_t seed) {
  const int w = canvas.color.w, h = canvas.color.h;
  Picture pic{w, h, std::vector<uint8_t>(static_cast<std::size_t>(w) * h * 3)};
  for (int y = 0; y < h; ++y) {
    for (int x = 0; x < w; ++x) {
      // The paint's relief, lit from the upper left like a canvas on the easel.
      const float relief = (x > 0 && y > 0 && x + 1 < w && y + 1 < h)
                               ? canvas.paint.at(x - 1, y - 1) - canvas.paint.at(x + 1, y + 1)
                               : 0.0f;
      const float light = 1.0f + 0.10f * relief;
      const Rgb c = canvas.color.at(x, y);
      // A hash dither of ±half a level breaks the bands in the smooth glow.
      const uint64_t hbits = hash2(seed ^ 0xD17Eull, x, y);
      const float dither = static_cast<float>(unit_from(hbits)) - 0.5f;
      const float ch[3] = {c.r, c.g, c.b};
      uint8_t* out = &pic.rgb[(static_cast<std::size_t>(y) * w + x) * 3];
      for (int k = 0; k < 3; ++k) {
        const float v = tone(ch[k] * light) * 255.0f + dither;
        out[k] = static_cast<uint8_t>(std::clamp(v + 0.5f, 0.0f, 255.0f));
      }
    }
  }
  return pic;
}

}  // namespace painter
