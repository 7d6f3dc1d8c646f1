#pragma once
// What the AVX-512 column, row and one-pass kernels share: the column tables' layout, one group's
// column sums, and the mixing of ring values into bytes. x86 only; included by their files alone.
#if defined(__x86_64__) || defined(__i386__)
#include <immintrin.h>

#include "kernels.h"

#define GW_AVX512 __attribute__((target("avx512f,avx512bw,avx512vl,avx512vbmi")))
#define GW_AVX512_INLINE inline __attribute__((target("avx512f,avx512bw,avx512vl,avx512vbmi"), always_inline))

namespace gladewend::scaler_detail::avx512 {

// Columns: 32 ring values (a group) at a time, eight pixels of four channels or 10⅔ of three.
// One or two 64-byte loads bring a window of 16 or 32 source pixels; for each tap a byte
// permutation picks, for all 32 values at once, the source byte of that tap and places it in
// the high byte of a 16-bit lane. pmulhuw by the tap's weight then gives the product with the
// ring's 7 fraction bits, rounded down.
//
// The low byte of each lane carries the tap count, the counted rounding bias (kernels.h). With
// the 16-pixel window the permutation takes that low byte from a second table holding the bytes 0, 1, 2 … at no cost;
// with the 32-pixel window both tables hold pixels, so the low bytes are zeroed and set after.
//
// ColumnTable::words: per group, the byte offset of its window, its tap count, and the byte
// offset of its vectors (apart, so that no group's loads wait on the previous group's count).
// ColumnTable::vectors: per group, the permutation indices of the first tap (those of tap t are
// 4t further on, in the high bytes), then one vector of weights per tap.
inline constexpr int COLUMN_BITS = 15;  // unsigned 16-bit weights, a whole 1.0 included
inline constexpr int LANES = 32;       // ring values per group
inline constexpr int MAX_TAPS = 8;
inline constexpr std::size_t VECTOR = 64;         // bytes
inline constexpr std::uint8_t SECOND_TABLE = 64;   // permutation index bit that selects the second table
inline constexpr int PREFETCH_AHEAD = 256;         // bytes ahead of a window, measured best of 0…768

// Lays out `taps` for groups of `channels` (3 or 4) values a pixel, value c of a pixel being its
// byte bytes[c], in whole runs of `step` groups (the last ones empty where the values run out).
// False where some group's pixels do not fit one window or a pixel has too many taps.
bool prepare_groups(const AxisTaps& taps, const std::uint8_t* bytes, int channels, int step, ColumnTable& table);

template <int WINDOW>
struct Window {
  __m512i lo, hi;
  GW_AVX512_INLINE void load(const std::uint8_t* at) {
    lo = _mm512_loadu_si512(at);
    hi = WINDOW == 32 ? _mm512_loadu_si512(at + 64) : lo;
  }
  // The 16-bit lanes (source byte << 8) | tap count, as `index` picks them; `counts` holds
  // the tap counts in the low bytes.
  GW_AVX512_INLINE __m512i pick(__m512i index, __m512i counting, __m512i counts) const {
    if constexpr (WINDOW == 32)
      return _mm512_or_si512(_mm512_maskz_permutex2var_epi8(0xAAAAAAAAAAAAAAAAull, lo, index, hi), counts);
    return _mm512_permutex2var_epi8(lo, index, counting);
  }
};

GW_AVX512_INLINE __m512i counting_bytes() {
  return _mm512_set_epi8(63, 62, 61, 60, 59, 58, 57, 56, 55, 54, 53, 52, 51, 50, 49, 48, 47, 46, 45, 44, 43, 42, 41,
                         40, 39, 38, 37, 36, 35, 34, 33, 32, 31, 30, 29, 28, 27, 26, 25, 24, 23, 22, 21, 20, 19, 18,
                         17, 16, 15, 14, 13, 12, 11, 10, 9, 8, 7, 6, 5, 4, 3, 2, 1, 0);
}

// One group of values in `ROWS` rows, which share its indices and weights.
template <int WINDOW, int TAPS, int ROWS>
GW_AVX512_INLINE void run_group(const std::uint8_t* const* at, const std::uint8_t* v, std::uint16_t* const* out,
                                __m512i counting) {
  const __m512i next_tap = _mm512_set1_epi16(4 << 8);
  Window<WINDOW> win[ROWS];
  for (int r = 0; r < ROWS; ++r) {
    // Several rows are read side by side, more streams than the hardware prefetcher follows well.
    _mm_prefetch(reinterpret_cast<const char*>(at[r]) + PREFETCH_AHEAD, _MM_HINT_T0);
    win[r].load(at[r]);
  }
  __m512i sum[ROWS];
  for (int r = 0; r < ROWS; ++r) sum[r] = _mm512_setzero_si512();
  __m512i index = _mm512_load_si512(v);
  const __m512i counts = _mm512_and_si512(index, _mm512_set1_epi16(0xFF));
  for (int t = 0; t < TAPS; ++t) {
    const __m512i w = _mm512_load_si512(v + VECTOR * static_cast<std::size_t>(1 + t));
    for (int r = 0; r < ROWS; ++r)
      sum[r] = _mm512_add_epi16(sum[r], _mm512_mulhi_epu16(win[r].pick(index, counting, counts), w));
    index = _mm512_add_epi16(index, next_tap);
  }
  for (int r = 0; r < ROWS; ++r) _mm512_store_si512(out[r], sum[r]);
}

// One group in ROWS rows, its tap count read from the table.
template <int WINDOW, int ROWS>
GW_AVX512_INLINE void run_group_of(int taps, const std::uint8_t* const* at, const std::uint8_t* v,
                                   std::uint16_t* const* out, __m512i counting) {
  switch (taps) {
    case 1: return run_group<WINDOW, 1, ROWS>(at, v, out, counting);
    case 2: return run_group<WINDOW, 2, ROWS>(at, v, out, counting);
    case 3: return run_group<WINDOW, 3, ROWS>(at, v, out, counting);
    case 4: return run_group<WINDOW, 4, ROWS>(at, v, out, counting);
    case 5: return run_group<WINDOW, 5, ROWS>(at, v, out, counting);
    case 6: return run_group<WINDOW, 6, ROWS>(at, v, out, counting);
    case 7: return run_group<WINDOW, 7, ROWS>(at, v, out, counting);
    default: return run_group<WINDOW, 8, ROWS>(at, v, out, counting);
  }
}

// Rows: ring values mixed with 15-bit weights, rounded to bytes in 16-bit lanes.
inline constexpr int ROW_BITS = 15;

GW_AVX512_INLINE __m512i to_bytes(__m512i ring) {
  return _mm512_mulhrs_epi16(ring, _mm512_set1_epi16(1 << (15 - RING_FRACTION)));
}

// 32 byte values in 16-bit lanes from `count` rows of ring values at rows[k] + i. Each value
// lies in 0..255, so packing needs no saturation: a ring value is at most 255 · 128 + 4 (the
// column kernels' rounding), mixing adds at most count/2, and to_bytes rounds anything below
// 255 · 128 + 64 to at most 255.
template <int COUNT>
GW_AVX512_INLINE __m512i mix_ring(const std::uint16_t* const* rows, const __m512i* w, int count, std::ptrdiff_t i) {
  const int n = COUNT > 0 ? COUNT : count;
  if (n == 1) return to_bytes(_mm512_loadu_si512(rows[0] + i));
  __m512i s = _mm512_mulhrs_epi16(_mm512_loadu_si512(rows[0] + i), w[0]);
  for (int k = 1; k < n; ++k) s = _mm512_add_epi16(s, _mm512_mulhrs_epi16(_mm512_loadu_si512(rows[k] + i), w[k]));
  return to_bytes(s);
}

// The wash's terms in 16-bit lanes.
struct WashVectors {
  __m512i keep, add;
};

// Washes byte values held in 16-bit lanes.
GW_AVX512_INLINE __m512i wash_lanes(__m512i b, __m512i keep, __m512i add) {
  const __m512i x = _mm512_add_epi16(_mm512_mullo_epi16(b, keep), add);
  return _mm512_srli_epi16(_mm512_mulhi_epu16(x, _mm512_set1_epi16(static_cast<std::int16_t>(0x8081))), 7);
}

struct EvenBytes {
  alignas(64) std::uint8_t index[64];
  constexpr EvenBytes() : index{} {
    for (int j = 0; j < 64; ++j) index[j] = static_cast<std::uint8_t>(2 * j);
  }
};
inline constexpr EvenBytes EVEN_BYTES;

}  // namespace gladewend::scaler_detail::avx512

#endif
