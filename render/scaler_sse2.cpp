// The scaler's kernels for every x86-64 processor: SSE2 is part of the architecture there, so
// these need no flags and no target attributes, and they are what a processor without AVX2 runs.
#include "scaler_kernels.h"

#if defined(__SSE2__)
#include <emmintrin.h>

#include <cstring>

namespace gladewend::scaler_detail {
namespace {

constexpr int kPrefetchAhead = 256;  // bytes ahead of a window

// Columns: each output pixel reads one window of `slots` source pixels (2, 4 or 8, the fewest
// that hold the longest footprint), spread into 16-bit pairs of two pixels' values of one
// channel, for pmaddwd against the pair's two weights. The 32-bit sums are exact; they are
// rounded to nearest to the ring's 7 fraction bits. Outputs go in twos, 8 ring values a store.
//
// The pairs: a 2-pixel window gives (p0, p1) per channel; a 4-pixel window (p0, p2) and
// (p1, p3), which SSE2's unpacks make more cheaply than neighbours; 8 pixels are two such.
//
// ColumnTable::words: per output pixel (a count rounded up to even), the byte offset of its
// window in the source row; near the row's end the window starts early enough to stay inside.
// ColumnTable::vectors: per output pixel, max(1, slots / 2) vectors of 16 bytes, each a weight
// pair repeated for the 4 channels, in the order the pairs above are made.
constexpr int kColumnBits = 14;  // weights as signed 16-bit, with room for a whole 1.0
constexpr std::size_t kVector = 16;  // bytes

int slots_for(int max_count) { return max_count <= 2 ? 2 : max_count <= 4 ? 4 : max_count <= 8 ? 8 : 0; }

int pairs_for(int slots) { return slots / 2; }

// The slot's place among the pairs: (vector, which of the pair's two values).
int pair_of(int slots, int slot) { return slots == 2 ? 0 : slot / 4 * 2 + slot % 2; }
int side_of(int slots, int slot) { return slots == 2 ? slot : slot % 4 / 2; }

bool prepare_columns(const AxisTaps& taps, ColumnTable& table) {
  const int slots = slots_for(taps.max_count);
  if (slots == 0 || taps.src < slots) return false;
  table.src_width = taps.src;
  table.dst_width = taps.dst;
  table.window = slots;
  const int padded = (taps.dst + 1) / 2 * 2;
  const auto per_output = static_cast<std::size_t>(pairs_for(slots)) * kVector;
  table.words.assign(static_cast<std::size_t>(padded), 0);
  table.vectors.assign(static_cast<std::size_t>(padded) * per_output, 0);
  for (int x = 0; x < taps.dst; ++x) {
    const auto at = static_cast<std::size_t>(x);
    const int first = taps.first[at];
    const int window = first < taps.src - slots ? first : taps.src - slots;
    table.words[at] = 4 * window;
    std::uint8_t* v = table.vectors.data() + at * per_output;
    for (int k = 0; k < taps.count[at]; ++k) {
      const int slot = first - window + k;
      const auto w = static_cast<std::int16_t>(taps.weight[static_cast<std::size_t>(taps.offset[at] + k)]);
      std::uint8_t* pair = v + static_cast<std::size_t>(pair_of(slots, slot)) * kVector;
      for (int c = 0; c < 4; ++c) std::memcpy(pair + 4 * c + 2 * side_of(slots, slot), &w, 2);
    }
  }
  return true;
}

inline __m128i load(const void* p) { return _mm_load_si128(static_cast<const __m128i*>(p)); }
inline __m128i loadu(const void* p) { return _mm_loadu_si128(static_cast<const __m128i*>(p)); }

// The 32-bit sums of channels 0..3 of the output whose window of 4 pixels starts at p.
inline __m128i sums4(const std::uint8_t* p, const __m128i* w) {
  const __m128i zero = _mm_setzero_si128();
  const __m128i px = loadu(p);
  const __m128i lo = _mm_unpacklo_epi8(px, zero), hi = _mm_unpackhi_epi8(px, zero);  // p0 p1, p2 p3
  return _mm_add_epi32(_mm_madd_epi16(_mm_unpacklo_epi16(lo, hi), load(w)),   // (p0, p2)
                       _mm_madd_epi16(_mm_unpackhi_epi16(lo, hi), load(w + 1)));  // (p1, p3)
}

// The sums of two outputs a and b, whose windows start at pa and pb.
template <int kSlots>
inline void sums(const std::uint8_t* pa, const std::uint8_t* pb, const __m128i* wa, const __m128i* wb, __m128i& a,
                 __m128i& b) {
  if constexpr (kSlots == 2) {
    const __m128i zero = _mm_setzero_si128();
    // a0 b0 a1 b1, then bytes of a0 b0 interleaved with those of a1 b1: per channel (a0, a1)
    // in the low half and (b0, b1) in the high half.
    const __m128i t = _mm_unpacklo_epi32(_mm_loadl_epi64(reinterpret_cast<const __m128i*>(pa)),
                                         _mm_loadl_epi64(reinterpret_cast<const __m128i*>(pb)));
    const __m128i u = _mm_unpacklo_epi8(t, _mm_srli_si128(t, 8));
    a = _mm_madd_epi16(_mm_unpacklo_epi8(u, zero), load(wa));
    b = _mm_madd_epi16(_mm_unpackhi_epi8(u, zero), load(wb));
  } else {
    a = sums4(pa, wa);
    b = sums4(pb, wb);
    if constexpr (kSlots == 8) {
      a = _mm_add_epi32(a, sums4(pa + 16, wa + 2));
      b = _mm_add_epi32(b, sums4(pb + 16, wb + 2));
    }
  }
}

// Output pixels 2q and 2q + 1 in `kRows` rows, which share their offsets and weights.
template <int kSlots, int kRows>
inline void run_two(const std::uint8_t* const* src, const std::int32_t* at, const __m128i* w,
                    std::uint16_t* const* out, std::ptrdiff_t q) {
  constexpr int shift = kColumnBits - kRingFraction;
  constexpr int per_output = kSlots / 2;
  const __m128i half = _mm_set1_epi32(1 << (shift - 1));
  for (int r = 0; r < kRows; ++r) {
    // Several rows are read side by side, more streams than the hardware prefetcher follows well.
    _mm_prefetch(reinterpret_cast<const char*>(src[r] + at[0]) + kPrefetchAhead, _MM_HINT_T0);
    __m128i a, b;
    sums<kSlots>(src[r] + at[0], src[r] + at[1], w, w + per_output, a, b);
    a = _mm_srai_epi32(_mm_add_epi32(a, half), shift);
    b = _mm_srai_epi32(_mm_add_epi32(b, half), shift);
    _mm_store_si128(reinterpret_cast<__m128i*>(out[r] + 8 * q), _mm_packs_epi32(a, b));
  }
}

template <int kSlots, int kRows>
void run_rows(const ColumnTable& table, const std::uint8_t* const* src, std::uint16_t* const* out) {
  const std::int32_t* at = table.words.data();
  const auto* w = reinterpret_cast<const __m128i*>(table.vectors.data());
  const int twos = (table.dst_width + 1) / 2;
  for (int q = 0; q < twos; ++q, at += 2, w += kSlots) run_two<kSlots, kRows>(src, at, w, out, q);
}

template <int kSlots>
void run_slots(const ColumnTable& table, const std::uint8_t* const* src, std::uint16_t* const* out, int rows) {
  for (; rows >= 4; rows -= 4, src += 4, out += 4) run_rows<kSlots, 4>(table, src, out);
  for (; rows > 0; --rows, ++src, ++out) run_rows<kSlots, 1>(table, src, out);
}

void run_columns(const ColumnTable& table, const std::uint8_t* const* src, std::uint16_t* const* out, int rows) {
  switch (table.window) {
    case 2: return run_slots<2>(table, src, out, rows);
    case 4: return run_slots<4>(table, src, out, rows);
    default: return run_slots<8>(table, src, out, rows);
  }
}

// Rows: 8 ring values from each of two rows interleaved into 16-bit pairs for pmaddwd against
// the two rows' weights, so every sum is exact in 32 bits (with at most kMaxRows rows of at most
// 255 · 128 each and weights summing to 1 << 15, it stays below 1 << 31) and rounded to nearest
// once. With one row its weight is a whole 1 << 15, which no signed 16-bit lane holds, so that
// row is just rounded.
constexpr int kMaxRows = 16;
constexpr int kRowBits = 15;
constexpr int kRowShift = kRowBits + kRingFraction;

// round(s / 2^k) for non-negative s: floor(s / 2^(k−1)) then (x + 1) >> 1 by pavgw, after the
// 32-bit lanes are packed to 16 bits (at most 2 · 255 + 1 there).
inline __m128i round_pack(__m128i lo, __m128i hi) {
  return _mm_avg_epu16(_mm_packs_epi32(_mm_srai_epi32(lo, kRowShift - 1), _mm_srai_epi32(hi, kRowShift - 1)),
                       _mm_setzero_si128());
}

// 8 mixed values, 0..255 in 16-bit lanes, from the ring values [i, i + 8).
template <int kCount>
inline __m128i mix8(const std::uint16_t* const* rows, const __m128i* w, int count, std::ptrdiff_t i) {
  const int n = kCount > 0 ? kCount : count;
  const __m128i first = loadu(rows[0] + i);
  if (n == 1)  // (v + 64) >> 7
    return _mm_avg_epu16(_mm_srli_epi16(first, kRingFraction - 1), _mm_setzero_si128());
  __m128i lo = _mm_setzero_si128(), hi = _mm_setzero_si128();
  int k = 0;
  for (; k + 1 < n; k += 2) {
    const __m128i a = k == 0 ? first : loadu(rows[k] + i), b = loadu(rows[k + 1] + i);
    lo = _mm_add_epi32(lo, _mm_madd_epi16(_mm_unpacklo_epi16(a, b), w[k / 2]));
    hi = _mm_add_epi32(hi, _mm_madd_epi16(_mm_unpackhi_epi16(a, b), w[k / 2]));
  }
  if (k < n) {  // the odd row out, paired with zeros
    const __m128i a = loadu(rows[k] + i), zero = _mm_setzero_si128();
    lo = _mm_add_epi32(lo, _mm_madd_epi16(_mm_unpacklo_epi16(a, zero), w[k / 2]));
    hi = _mm_add_epi32(hi, _mm_madd_epi16(_mm_unpackhi_epi16(a, zero), w[k / 2]));
  }
  return round_pack(lo, hi);
}

// The wash's terms in 16-bit lanes, add repeating the four channels' terms (every run of 8
// ring values starts on a whole pixel).
struct WashVectors {
  __m128i keep, add;
};

// Washes byte values held in 16-bit lanes.
inline __m128i wash_lanes(__m128i b, const WashVectors& w) {
  const __m128i x = _mm_add_epi16(_mm_mullo_epi16(b, w.keep), w.add);
  return _mm_srli_epi16(_mm_mulhi_epu16(x, _mm_set1_epi16(static_cast<std::int16_t>(0x8081))), 7);
}

// 16 output bytes from the ring values [i, i + 16).
template <int kCount, bool kWash>
inline __m128i out16(const std::uint16_t* const* rows, const __m128i* w, int count, std::ptrdiff_t i,
                     const WashVectors& wash) {
  __m128i lo = mix8<kCount>(rows, w, count, i), hi = mix8<kCount>(rows, w, count, i + 8);
  if constexpr (kWash) {
    lo = wash_lanes(lo, wash);
    hi = wash_lanes(hi, wash);
  }
  return _mm_packus_epi16(lo, hi);
}

template <int kCount, bool kWash>
void mix_rows_n(const std::uint16_t* const* rows, const __m128i* w, int count, std::uint8_t* out, std::ptrdiff_t n,
                bool stream, const WashVectors& wash) {
  std::ptrdiff_t i = 0;
  const auto head = static_cast<std::ptrdiff_t>((0 - reinterpret_cast<std::uintptr_t>(out)) & 15);
  // A head that is not whole pixels would shift the wash's channels; such rows are not streamed.
  if (stream && n >= 16 && head % 4 == 0) {
    // The bytes before the first 16-byte boundary go out with ordinary stores that stop there:
    // a cache line written both ways would be fetched only to be evicted again.
    if (head > 0) {
      alignas(16) std::uint8_t bytes[16];
      _mm_store_si128(reinterpret_cast<__m128i*>(bytes), out16<kCount, kWash>(rows, w, count, 0, wash));
      std::memcpy(out, bytes, static_cast<std::size_t>(head));
      i = head;
    }
    for (; i + 16 <= n; i += 16)
      _mm_stream_si128(reinterpret_cast<__m128i*>(out + i), out16<kCount, kWash>(rows, w, count, i, wash));
  } else {
    for (; i + 16 <= n; i += 16)
      _mm_storeu_si128(reinterpret_cast<__m128i*>(out + i), out16<kCount, kWash>(rows, w, count, i, wash));
  }
  if (i < n) {
    alignas(16) std::uint8_t tail[16];
    _mm_store_si128(reinterpret_cast<__m128i*>(tail), out16<kCount, kWash>(rows, w, count, i, wash));
    std::memcpy(out + i, tail, static_cast<std::size_t>(n - i));
  }
}

template <bool kWash>
void mix_rows_washed(const std::uint16_t* const* rows, const __m128i* w, int count, std::uint8_t* out,
                     std::ptrdiff_t n, bool stream, const WashVectors& wash) {
  switch (count) {
    case 1: return mix_rows_n<1, kWash>(rows, w, count, out, n, stream, wash);
    case 2: return mix_rows_n<2, kWash>(rows, w, count, out, n, stream, wash);
    case 3: return mix_rows_n<3, kWash>(rows, w, count, out, n, stream, wash);
    case 4: return mix_rows_n<4, kWash>(rows, w, count, out, n, stream, wash);
    default: return mix_rows_n<0, kWash>(rows, w, count, out, n, stream, wash);
  }
}

void mix_rows(const std::uint16_t* const* rows, const std::int32_t* weights, int count, std::uint8_t* out,
              std::ptrdiff_t n, bool stream, const WashTerms* wash) {
  // Weight pairs (row 2p in the low 16 bits, row 2p + 1 in the high), zero past the last row.
  __m128i w[kMaxRows / 2] = {};
  for (int k = 0; k < count; k += 2) {
    const auto lo = static_cast<std::uint32_t>(weights[k]) & 0xFFFF;
    const auto hi = k + 1 < count ? static_cast<std::uint32_t>(weights[k + 1]) << 16 : 0;
    w[k / 2] = _mm_set1_epi32(static_cast<std::int32_t>(lo | hi));
  }
  if (wash == nullptr) return mix_rows_washed<false>(rows, w, count, out, n, stream, WashVectors{});
  const auto add = [&](int c) { return static_cast<std::int16_t>(wash->add[c]); };
  const WashVectors terms{_mm_set1_epi16(static_cast<std::int16_t>(wash->keep)),
                          _mm_setr_epi16(add(0), add(1), add(2), add(3), add(0), add(1), add(2), add(3))};
  mix_rows_washed<true>(rows, w, count, out, n, stream, terms);
}

const ColumnKernel columns{"sse2 columns", Isa::sse2, kColumnBits, prepare_columns, run_columns};
const RowKernel rows{"sse2 rows", Isa::sse2, kRowBits, kMaxRows, true, mix_rows};

}  // namespace

const ColumnKernel* sse2_column_kernel() { return &columns; }
const RowKernel* sse2_row_kernel() { return &rows; }

}  // namespace gladewend::scaler_detail

#else

namespace gladewend::scaler_detail {
const ColumnKernel* sse2_column_kernel() { return nullptr; }
const RowKernel* sse2_row_kernel() { return nullptr; }
}  // namespace gladewend::scaler_detail

#endif
