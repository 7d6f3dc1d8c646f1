/*
 * Blends pixels in place toward one colour, each byte becoming round((byte · (255 − opacity) +
 * colour · opacity) / 255), with the colour products computed once per call and each row washed by
 * SSE2 where built in, its tail by the scalar loop.
 */
#include "wash.h"

#include <cstring>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace gladewend {

namespace {

// round(x / 255) for 0 <= x <= 255 · 255, without a division.
inline unsigned div255(unsigned x) { return (x + 128 + ((x + 128) >> 8)) >> 8; }

// `px` must start on a pixel boundary, because i & 3 picks the channel's term.
void wash_bytes_scalar(std::uint8_t* px, std::size_t bytes, const unsigned* color_term, unsigned keep) {
  for (std::size_t i = 0; i < bytes; ++i) px[i] = static_cast<std::uint8_t>(div255(px[i] * keep + color_term[i & 3]));
}

#if defined(__SSE2__)
// Sixteen bytes at a time in 16-bit lanes; the same arithmetic as the scalar loop.
void wash_bytes(std::uint8_t* px, std::size_t bytes, const unsigned* color_term, unsigned keep) {
  const __m128i zero = _mm_setzero_si128();
  const __m128i k = _mm_set1_epi16(static_cast<short>(keep));
  // div255's rounding 128 is folded in here, so `mix` adds it only once per lane.
  const __m128i v = _mm_setr_epi16(static_cast<short>(color_term[0] + 128), static_cast<short>(color_term[1] + 128),
                                   static_cast<short>(color_term[2] + 128), static_cast<short>(color_term[3] + 128),
                                   static_cast<short>(color_term[0] + 128), static_cast<short>(color_term[1] + 128),
                                   static_cast<short>(color_term[2] + 128), static_cast<short>(color_term[3] + 128));
  auto mix = [&](__m128i lanes) {
    const __m128i x = _mm_add_epi16(_mm_mullo_epi16(lanes, k), v);  // fits: at most 255 · 255 + 128
    // Lanes can exceed 32767, so the shifts must be logical. Byte 200 with keep 191 and term 6400
    // gives x = 44728, then (44728 + 174) >> 8 = 175.
    return _mm_srli_epi16(_mm_add_epi16(x, _mm_srli_epi16(x, 8)), 8);
  };
  std::size_t i = 0;
  for (; i + 16 <= bytes; i += 16) {
    const __m128i in = _mm_loadu_si128(reinterpret_cast<const __m128i*>(px + i));
    const __m128i lo = mix(_mm_unpacklo_epi8(in, zero));
    const __m128i hi = mix(_mm_unpackhi_epi8(in, zero));
    _mm_storeu_si128(reinterpret_cast<__m128i*>(px + i), _mm_packus_epi16(lo, hi));
  }
  wash_bytes_scalar(px + i, bytes - i, color_term, keep);  // i is a multiple of 4: lanes stay aligned
}
#else
void wash_bytes(std::uint8_t* px, std::size_t bytes, const unsigned* color_term, unsigned keep) {
  wash_bytes_scalar(px, bytes, color_term, keep);
}
#endif

}  // namespace

// `opacity` must lie in 0..255: beyond 255 the unsigned 255 − a would wrap.
void apply_wash(const PixelTarget& pixels, std::uint32_t color, int opacity) {
  const auto [data, width, height, stride] = pixels;
  if (width <= 0 || height <= 0) return;
  std::uint8_t bytes[4];
  // Copying in memory order matches each colour byte to the pixel byte at the same offset,
  // whatever the endianness.
  std::memcpy(bytes, &color, 4);
  const unsigned a = static_cast<unsigned>(opacity);
  const unsigned color_term[4] = {bytes[0] * a, bytes[1] * a, bytes[2] * a, bytes[3] * a};
  for (int y = 0; y < height; ++y) wash_bytes(data + y * stride, static_cast<std::size_t>(width) * 4, color_term, 255 - a);
}

}  // namespace gladewend
