#include "wash.h"

#include <cstring>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace gladewend {

namespace {

// round(x / 255) for 0 <= x <= 255 · 255, without a division.
inline unsigned div255(unsigned x) { return (x + 128 + ((x + 128) >> 8)) >> 8; }

void blend_row_scalar(std::uint8_t* px, std::size_t bytes, const unsigned* veil_term, unsigned keep) {
  for (std::size_t i = 0; i < bytes; ++i) px[i] = static_cast<std::uint8_t>(div255(px[i] * keep + veil_term[i & 3]));
}

#if defined(__SSE2__)
// Sixteen bytes at a time in 16-bit lanes; the same arithmetic as the scalar loop.
void blend_row(std::uint8_t* px, std::size_t bytes, const unsigned* veil_term, unsigned keep) {
  const __m128i zero = _mm_setzero_si128();
  const __m128i k = _mm_set1_epi16(static_cast<short>(keep));
  const __m128i v = _mm_setr_epi16(static_cast<short>(veil_term[0] + 128), static_cast<short>(veil_term[1] + 128),
                                   static_cast<short>(veil_term[2] + 128), static_cast<short>(veil_term[3] + 128),
                                   static_cast<short>(veil_term[0] + 128), static_cast<short>(veil_term[1] + 128),
                                   static_cast<short>(veil_term[2] + 128), static_cast<short>(veil_term[3] + 128));
  auto mix = [&](__m128i lanes) {
    const __m128i x = _mm_add_epi16(_mm_mullo_epi16(lanes, k), v);  // fits: at most 255 · 255 + 128
    return _mm_srli_epi16(_mm_add_epi16(x, _mm_srli_epi16(x, 8)), 8);
  };
  std::size_t i = 0;
  for (; i + 16 <= bytes; i += 16) {
    const __m128i in = _mm_loadu_si128(reinterpret_cast<const __m128i*>(px + i));
    const __m128i lo = mix(_mm_unpacklo_epi8(in, zero));
    const __m128i hi = mix(_mm_unpackhi_epi8(in, zero));
    _mm_storeu_si128(reinterpret_cast<__m128i*>(px + i), _mm_packus_epi16(lo, hi));
  }
  blend_row_scalar(px + i, bytes - i, veil_term, keep);  // i is a multiple of 4: lanes stay aligned
}
#else
void blend_row(std::uint8_t* px, std::size_t bytes, const unsigned* veil_term, unsigned keep) {
  blend_row_scalar(px, bytes, veil_term, keep);
}
#endif

}  // namespace

void blend_toward(std::uint8_t* data, int width, int height, std::ptrdiff_t stride, std::uint32_t veil, int alpha) {
  if (width <= 0 || height <= 0) return;
  std::uint8_t bytes[4];
  std::memcpy(bytes, &veil, 4);
  const unsigned a = static_cast<unsigned>(alpha);
  const unsigned veil_term[4] = {bytes[0] * a, bytes[1] * a, bytes[2] * a, bytes[3] * a};
  for (int y = 0; y < height; ++y) blend_row(data + y * stride, static_cast<std::size_t>(width) * 4, veil_term, 255 - a);
}

}  // namespace gladewend
