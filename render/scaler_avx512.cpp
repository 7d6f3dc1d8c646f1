// The scaler's kernels for x86-64 processors with AVX-512 (BW, VL and VBMI), chosen at run time.
#include "scaler_kernels.h"

#if defined(__x86_64__) || defined(__i386__)
#include <immintrin.h>

#include <cstring>

#define GW_AVX512 __attribute__((target("avx512f,avx512bw,avx512vl,avx512vbmi")))
#define GW_AVX512_INLINE inline __attribute__((target("avx512f,avx512bw,avx512vl,avx512vbmi"), always_inline))

namespace gladewend::scaler_detail {
namespace {

// Columns: eight output pixels at a time. One or two 64-byte loads bring a window of 16 or
// 32 source pixels; for each tap a byte permutation picks, for all 32 output values at once,
// the source byte of that tap and places it in the high byte of a 16-bit lane. pmulhuw by the
// tap's weight then gives the product with the ring's 7 fraction bits, rounded down.
//
// Rounding each of an output's T products down loses T/2 units on average; a low byte of T
// under each of its pixels adds T · weight / 65536 to each product before that rounding, T/2
// units over the weights' sum, which centres the loss on zero. With the 16-pixel window the
// permutation takes that low byte from a second table holding the bytes 0, 1, 2 … at no cost;
// with the 32-pixel window both tables hold pixels, so the low bytes are zeroed and set after.
//
// ColumnTable::words: per group, the byte offset of its window, its tap count, and the byte
// offset of its vectors (apart, so that no group's loads wait on the previous group's count).
// ColumnTable::vectors: per group, the permutation indices of the first tap (those of tap t are
// 4t further on, in the high bytes), then one vector of weights per tap.
constexpr int kColumnBits = 15;  // unsigned 16-bit weights, a whole 1.0 included
constexpr int kGroup = 8;        // output pixels
constexpr int kMaxTaps = 8;
constexpr std::size_t kVector = 64;  // bytes
constexpr std::uint8_t kSecondTable = 64;  // permutation index bit that selects the second table
constexpr int kPrefetchAhead = 256;        // bytes ahead of a window, measured best of 0…768

// The window base for the group starting at output x0: its first tap, or less near the row's end.
int window_base(const AxisTaps& taps, int x0, int window) {
  const int first = taps.first[static_cast<std::size_t>(x0)];
  return first < taps.src - window ? first : taps.src - window;
}

// Whether every group of `taps` fits into a window of `window` pixels.
bool fits(const AxisTaps& taps, int window) {
  if (taps.src < window) return false;
  for (int x0 = 0; x0 < taps.dst; x0 += kGroup) {
    const int base = window_base(taps, x0, window);
    for (int x = x0; x < x0 + kGroup && x < taps.dst; ++x) {
      const auto at = static_cast<std::size_t>(x);
      if (taps.first[at] < base || taps.first[at] + taps.count[at] > base + window) return false;
    }
  }
  return true;
}

bool prepare_columns(const AxisTaps& taps, ColumnTable& table) {
  if (taps.max_count > kMaxTaps) return false;
  const int window = fits(taps, 16) ? 16 : fits(taps, 32) ? 32 : 0;
  if (window == 0) return false;
  table.src_width = taps.src;
  table.dst_width = taps.dst;
  table.window = window;
  table.words.clear();
  table.vectors.clear();
  for (int x0 = 0; x0 < taps.dst; x0 += kGroup) {
    const int end = x0 + kGroup < taps.dst ? x0 + kGroup : taps.dst;
    const int base = window_base(taps, x0, window);
    int count = 0;
    for (int x = x0; x < end; ++x)
      if (taps.count[static_cast<std::size_t>(x)] > count) count = taps.count[static_cast<std::size_t>(x)];
    const std::size_t at = table.vectors.size();
    table.words.push_back(4 * base);
    table.words.push_back(count);
    table.words.push_back(static_cast<std::int32_t>(at));
    table.vectors.resize(at + kVector * static_cast<std::size_t>(1 + count), 0);
    std::uint8_t* index = table.vectors.data() + at;
    std::uint8_t* weights = index + kVector;
    for (int x = x0; x < end; ++x) {
      const auto i = static_cast<std::size_t>(x);
      const int lane = 4 * (x - x0);  // first of its four 16-bit lanes
      for (int c = 0; c < 4; ++c) {
        index[2 * (lane + c) + 1] = static_cast<std::uint8_t>(4 * (taps.first[i] - base) + c);
        index[2 * (lane + c)] = static_cast<std::uint8_t>((window == 16 ? kSecondTable : 0) + taps.count[i]);
      }
      for (int k = 0; k < taps.count[i]; ++k) {
        const auto w = static_cast<std::uint16_t>(taps.weight[static_cast<std::size_t>(taps.offset[i] + k)]);
        for (int c = 0; c < 4; ++c) std::memcpy(weights + kVector * static_cast<std::size_t>(k) + 2 * (lane + c), &w, 2);
      }
    }
  }
  return true;
}

template <int kWindow>
struct Window {
  __m512i lo, hi;
  GW_AVX512_INLINE void load(const std::uint8_t* at) {
    lo = _mm512_loadu_si512(at);
    hi = kWindow == 32 ? _mm512_loadu_si512(at + 64) : lo;
  }
  // The 16-bit lanes (source byte << 8) | tap count, as `index` picks them; `counts` holds
  // the tap counts in the low bytes.
  GW_AVX512_INLINE __m512i pick(__m512i index, __m512i counting, __m512i counts) const {
    if constexpr (kWindow == 32)
      return _mm512_or_si512(_mm512_maskz_permutex2var_epi8(0xAAAAAAAAAAAAAAAAull, lo, index, hi), counts);
    return _mm512_permutex2var_epi8(lo, index, counting);
  }
};

// One group of outputs in `kRows` rows (1, 2, 4 or 8), which share its indices and weights.
template <int kWindow, int kTaps, int kRows>
GW_AVX512_INLINE void run_group(const std::uint8_t* const* at, const std::uint8_t* v, std::uint16_t* const* out,
                                __m512i counting) {
  const __m512i next_tap = _mm512_set1_epi16(4 << 8);
  Window<kWindow> win[kRows];
  for (int r = 0; r < kRows; ++r) {
    // Several rows are read side by side, more streams than the hardware prefetcher follows well.
    _mm_prefetch(reinterpret_cast<const char*>(at[r]) + kPrefetchAhead, _MM_HINT_T0);
    win[r].load(at[r]);
  }
  __m512i sum[kRows];
  for (int r = 0; r < kRows; ++r) sum[r] = _mm512_setzero_si512();
  __m512i index = _mm512_load_si512(v);
  const __m512i counts = _mm512_and_si512(index, _mm512_set1_epi16(0xFF));
  for (int t = 0; t < kTaps; ++t) {
    const __m512i w = _mm512_load_si512(v + kVector * static_cast<std::size_t>(1 + t));
    for (int r = 0; r < kRows; ++r)
      sum[r] = _mm512_add_epi16(sum[r], _mm512_mulhi_epu16(win[r].pick(index, counting, counts), w));
    index = _mm512_add_epi16(index, next_tap);
  }
  for (int r = 0; r < kRows; ++r) _mm512_store_si512(out[r], sum[r]);
}

template <int kWindow, int kRows>
GW_AVX512 void run_rows(const ColumnTable& table, const std::uint8_t* const* src, std::uint16_t* const* out) {
  const __m512i counting = _mm512_set_epi8(63, 62, 61, 60, 59, 58, 57, 56, 55, 54, 53, 52, 51, 50, 49, 48, 47, 46,
                                           45, 44, 43, 42, 41, 40, 39, 38, 37, 36, 35, 34, 33, 32, 31, 30, 29, 28,
                                           27, 26, 25, 24, 23, 22, 21, 20, 19, 18, 17, 16, 15, 14, 13, 12, 11, 10, 9,
                                           8, 7, 6, 5, 4, 3, 2, 1, 0);
  const std::int32_t* word = table.words.data();
  const std::uint8_t* vectors = table.vectors.data();
  const int groups = (table.dst_width + kGroup - 1) / kGroup;
  for (int g = 0; g < groups; ++g, word += 3) {
    const std::uint8_t* at[kRows];
    std::uint16_t* to[kRows];
    for (int r = 0; r < kRows; ++r) {
      at[r] = src[r] + word[0];
      to[r] = out[r] + 4 * kGroup * g;
    }
    const std::uint8_t* v = vectors + word[2];
    switch (word[1]) {
      case 1: run_group<kWindow, 1, kRows>(at, v, to, counting); break;
      case 2: run_group<kWindow, 2, kRows>(at, v, to, counting); break;
      case 3: run_group<kWindow, 3, kRows>(at, v, to, counting); break;
      case 4: run_group<kWindow, 4, kRows>(at, v, to, counting); break;
      case 5: run_group<kWindow, 5, kRows>(at, v, to, counting); break;
      case 6: run_group<kWindow, 6, kRows>(at, v, to, counting); break;
      case 7: run_group<kWindow, 7, kRows>(at, v, to, counting); break;
      default: run_group<kWindow, 8, kRows>(at, v, to, counting); break;
    }
  }
}

template <int kWindow>
GW_AVX512 void run_window(const ColumnTable& table, const std::uint8_t* const* src, std::uint16_t* const* out,
                          int rows) {
  for (; rows >= 8; rows -= 8, src += 8, out += 8) run_rows<kWindow, 8>(table, src, out);
  if (rows >= 4) run_rows<kWindow, 4>(table, src, out), rows -= 4, src += 4, out += 4;
  if (rows >= 2) run_rows<kWindow, 2>(table, src, out), rows -= 2, src += 2, out += 2;
  if (rows == 1) run_rows<kWindow, 1>(table, src, out);
}

GW_AVX512 void run_columns(const ColumnTable& table, const std::uint8_t* const* src, std::uint16_t* const* out,
                           int rows) {
  if (table.window == 16)
    run_window<16>(table, src, out, rows);
  else
    run_window<32>(table, src, out, rows);
}

// Rows: as the AVX2 kernel, 64 ring values (two registers) at a time.
constexpr int kMaxRows = 16;
constexpr int kRowBits = 15;

GW_AVX512_INLINE __m512i to_bytes(__m512i ring) {
  return _mm512_mulhrs_epi16(ring, _mm512_set1_epi16(1 << (15 - kRingFraction)));
}

// 32 byte values in 16-bit lanes from the ring values [i, i + 32). Each value lies in 0..255,
// so packing needs no saturation: a ring value is at most 255 · 128 + 4 (the column kernels'
// rounding), mixing adds at most count/2, and to_bytes rounds anything below 255 · 128 + 64
// to at most 255.
template <int kCount>
GW_AVX512_INLINE __m512i mix_ring(const std::uint16_t* const* rows, const __m512i* w, int count, std::ptrdiff_t i) {
  const int n = kCount > 0 ? kCount : count;
  if (n == 1) return to_bytes(_mm512_loadu_si512(rows[0] + i));
  __m512i s = _mm512_mulhrs_epi16(_mm512_loadu_si512(rows[0] + i), w[0]);
  for (int k = 1; k < n; ++k) s = _mm512_add_epi16(s, _mm512_mulhrs_epi16(_mm512_loadu_si512(rows[k] + i), w[k]));
  return to_bytes(s);
}

// The wash's terms in 16-bit lanes, add[] repeating the four channels' terms (every run of 32
// ring values starts on a whole pixel).
struct WashVectors {
  __m512i keep, add;
};

// Washes byte values held in 16-bit lanes.
GW_AVX512_INLINE __m512i wash_lanes(__m512i b, const WashVectors& w) {
  const __m512i x = _mm512_add_epi16(_mm512_mullo_epi16(b, w.keep), w.add);
  return _mm512_srli_epi16(_mm512_mulhi_epu16(x, _mm512_set1_epi16(static_cast<std::int16_t>(0x8081))), 7);
}

struct EvenBytes {
  alignas(64) std::uint8_t index[64];
  constexpr EvenBytes() : index{} {
    for (int j = 0; j < 64; ++j) index[j] = static_cast<std::uint8_t>(2 * j);
  }
};
constexpr EvenBytes kEvenBytes;

// 64 output bytes from the ring values [i, i + 64): the low bytes of both halves' lanes, in
// order, gathered by one permutation.
template <int kCount, bool kWash>
GW_AVX512_INLINE __m512i out64(const std::uint16_t* const* rows, const __m512i* w, int count, std::ptrdiff_t i,
                               const WashVectors& wash) {
  __m512i lo = mix_ring<kCount>(rows, w, count, i), hi = mix_ring<kCount>(rows, w, count, i + 32);
  if constexpr (kWash) {
    lo = wash_lanes(lo, wash);
    hi = wash_lanes(hi, wash);
  }
  return _mm512_permutex2var_epi8(lo, _mm512_load_si512(kEvenBytes.index), hi);
}

template <int kCount, bool kWash>
GW_AVX512 void mix_rows_n(const std::uint16_t* const* rows, const __m512i* w, int count, std::uint8_t* out,
                          std::ptrdiff_t n, bool stream, const WashVectors& wash) {
  std::ptrdiff_t i = 0;
  // Streamed stores start on a vector boundary, and the wash's channel terms repeat from the
  // first byte of each vector: that holds only for a row on the 4-byte grid.
  if (stream && n >= 64 && reinterpret_cast<std::uintptr_t>(out) % 4 == 0) {
    // The bytes before the first 64-byte boundary go out with an ordinary store that stops
    // there: a cache line written both ways would be fetched only to be evicted again.
    i = static_cast<std::ptrdiff_t>((0 - reinterpret_cast<std::uintptr_t>(out)) & 63);
    if (i > 0) _mm512_mask_storeu_epi8(out, (__mmask64{1} << i) - 1, out64<kCount, kWash>(rows, w, count, 0, wash));
    for (; i + 64 <= n; i += 64)
      _mm512_stream_si512(reinterpret_cast<__m512i*>(out + i), out64<kCount, kWash>(rows, w, count, i, wash));
  } else {
    for (; i + 64 <= n; i += 64) _mm512_storeu_si512(out + i, out64<kCount, kWash>(rows, w, count, i, wash));
  }
  if (i < n) {
    const __mmask64 keep = n - i == 64 ? ~__mmask64{0} : (__mmask64{1} << (n - i)) - 1;
    _mm512_mask_storeu_epi8(out + i, keep, out64<kCount, kWash>(rows, w, count, i, wash));
  }
}

template <bool kWash>
GW_AVX512 void mix_rows_washed(const std::uint16_t* const* rows, const __m512i* w, int count, std::uint8_t* out,
                               std::ptrdiff_t n, bool stream, const WashVectors& wash) {
  switch (count) {
    case 1: return mix_rows_n<1, kWash>(rows, w, count, out, n, stream, wash);
    case 2: return mix_rows_n<2, kWash>(rows, w, count, out, n, stream, wash);
    case 3: return mix_rows_n<3, kWash>(rows, w, count, out, n, stream, wash);
    case 4: return mix_rows_n<4, kWash>(rows, w, count, out, n, stream, wash);
    default: return mix_rows_n<0, kWash>(rows, w, count, out, n, stream, wash);
  }
}

GW_AVX512 void mix_rows(const std::uint16_t* const* rows, const std::int32_t* weights, int count, std::uint8_t* out,
                        std::ptrdiff_t n, bool stream, const WashTerms* wash) {
  __m512i w[kMaxRows] = {};
  for (int k = 0; k < count; ++k) w[k] = _mm512_set1_epi16(static_cast<std::int16_t>(weights[k]));
  if (wash == nullptr) return mix_rows_washed<false>(rows, w, count, out, n, stream, WashVectors{});
  WashVectors terms;
  terms.keep = _mm512_set1_epi16(static_cast<std::int16_t>(wash->keep));
  std::uint16_t add[32];
  for (int k = 0; k < 32; ++k) add[k] = wash->add[k % 4];
  terms.add = _mm512_loadu_si512(add);
  mix_rows_washed<true>(rows, w, count, out, n, stream, terms);
}

const ColumnKernel columns{"avx512 columns", Isa::avx512, kColumnBits, prepare_columns, run_columns};
const RowKernel rows{"avx512 rows", Isa::avx512, kRowBits, kMaxRows, true, mix_rows};

}  // namespace

const ColumnKernel* avx512_column_kernel() { return &columns; }
const RowKernel* avx512_row_kernel() { return &rows; }

}  // namespace gladewend::scaler_detail

#else

namespace gladewend::scaler_detail {
const ColumnKernel* avx512_column_kernel() { return nullptr; }
const RowKernel* avx512_row_kernel() { return nullptr; }
}  // namespace gladewend::scaler_detail

#endif
