// The scaler's kernels for every x86-64 processor: SSE2 is part of the architecture there, so
// these need no flags and no target attributes, and they are what a processor without AVX2 runs.
#include "kernels.h"
#include "tap_count.h"
#include "x86/row_writer.h"

#if defined(__SSE2__)
#include <emmintrin.h>

#include <cstring>

namespace gladewend::scaler_detail {
namespace {

constexpr int PREFETCH_AHEAD = 256;  // bytes ahead of a window

// Columns: each output pixel reads a window of 4 or 8 source pixels (the fewer that hold the
// longest footprint), spread into 16-bit pairs of two pixels' values of one channel, (p0, p2)
// and (p1, p3) for every 4 pixels, which SSE2's unpacks make cheaply, for pmaddwd against the
// pair's two weights. The 32-bit sums are exact; they are rounded to nearest to the ring's 7
// fraction bits. Outputs go in twos, 8 ring values a store. Where the taps of every two allow
// it, the two share one window of 4 pixels, and so its load and unpacks (measured: these are
// what the kernel spends its time on).
//
// ColumnTable::words: the layout (a Layout), then per two outputs the byte offsets of their
// windows in the source row, one when shared, else two (an odd last output is paired with a
// window at 0 and zero weights). Near the row's end a window starts early enough to stay inside.
// ColumnTable::vectors: per output pixel, slots / 2 vectors of 16 bytes, each a weight pair
// repeated for the 4 channels: (w0, w2), (w1, w3), then (w4, w6), (w5, w7).
constexpr int COLUMN_BITS = 14;  // weights as signed 16-bit, with room for a whole 1.0
constexpr std::size_t VECTOR = 16;  // bytes

enum Layout : std::int32_t { SHARED_4, APART_4, APART_8 };

int window_start(const AxisTaps& taps, int x, int slots) {
  const int first = taps.first[static_cast<std::size_t>(x)];
  return first < taps.src - slots ? first : taps.src - slots;
}

bool inside(const AxisTaps& taps, int x, int start, int slots) {
  const auto at = static_cast<std::size_t>(x);
  return taps.first[at] >= start && taps.first[at] + taps.count[at] <= start + slots;
}

bool twos_share(const AxisTaps& taps) {
  for (int x = 0; x + 1 < taps.dst; x += 2)
    if (!inside(taps, x + 1, window_start(taps, x, 4), 4)) return false;
  return true;
}

bool prepare_columns(const AxisTaps& taps, ColumnTable& table) {
  const int slots = taps.max_count <= 4 ? 4 : taps.max_count <= 8 ? 8 : 0;
  if (slots == 0 || taps.src < slots) return false;
  const bool shared = slots == 4 && twos_share(taps);
  table.src_width = taps.src;
  table.dst_width = taps.dst;
  table.window = slots;
  const int twos = (taps.dst + 1) / 2;
  const auto per_output = static_cast<std::size_t>(slots / 2) * VECTOR;
  table.words.assign(1 + static_cast<std::size_t>(twos) * (shared ? 1 : 2), 0);
  table.words[0] = shared ? SHARED_4 : slots == 4 ? APART_4 : APART_8;
  table.vectors.assign(static_cast<std::size_t>(2 * twos) * per_output, 0);
  for (int x = 0; x < taps.dst; ++x) {
    const auto at = static_cast<std::size_t>(x);
    const int start = window_start(taps, shared ? x / 2 * 2 : x, slots);
    if (!shared || x % 2 == 0) table.words[1 + (shared ? at / 2 : at)] = 4 * start;
    std::uint8_t* v = table.vectors.data() + at * per_output;
    for (int k = 0; k < taps.count[at]; ++k) {
      const int slot = taps.first[at] - start + k;
      const auto w = static_cast<std::int16_t>(taps.weight[static_cast<std::size_t>(taps.offset[at] + k)]);
      std::uint8_t* pair = v + static_cast<std::size_t>(slot / 4 * 2 + slot % 2) * VECTOR;
      for (int c = 0; c < 4; ++c) std::memcpy(pair + 4 * c + 2 * (slot % 4 / 2), &w, 2);
    }
  }
  return true;
}

// The pairs (p0, p2) and (p1, p3) of each channel of the 4 pixels at p.
struct Pairs {
  __m128i even, odd;
};

// Two loads of 8 bytes instead of one of 16 save a shuffle: one unpack interleaves p0 p1 with
// p2 p3 byte by byte, and two more widen the bytes to the pairs.
inline Pairs pairs(const std::uint8_t* p) {
  const __m128i zero = _mm_setzero_si128();
  const __m128i u = _mm_unpacklo_epi8(_mm_loadl_epi64(reinterpret_cast<const __m128i*>(p)),
                                      _mm_loadl_epi64(reinterpret_cast<const __m128i*>(p + 8)));
  return {_mm_unpacklo_epi8(u, zero), _mm_unpackhi_epi8(u, zero)};
}

inline __m128i loadu(const void* p) { return _mm_loadu_si128(static_cast<const __m128i*>(p)); }

// The same pairs from 4 pixels of ring values: two unaligned loads of 2 pixels each unpack
// straight into them.
inline Pairs pairs(const std::uint16_t* p) {
  const __m128i a = loadu(p), b = loadu(p + 8);
  return {_mm_unpacklo_epi16(a, b), _mm_unpackhi_epi16(a, b)};
}

// The 32-bit sums of channels 0..3 of the output with the weight pairs w over the pairs q.
inline __m128i sums(const Pairs& q, const __m128i* w) {
  return _mm_add_epi32(_mm_madd_epi16(q.even, w[0]), _mm_madd_epi16(q.odd, w[1]));
}

// The sums of two outputs a and b, whose windows start at pa and pb (the same when shared), over
// source bytes or ring values alike.
template <Layout LAYOUT, class Value>
inline void sums(const Value* pa, const Value* pb, const __m128i* wa, const __m128i* wb, __m128i& a, __m128i& b) {
  if constexpr (LAYOUT == SHARED_4) {
    const Pairs q = pairs(pa);
    a = sums(q, wa);
    b = sums(q, wb);
  } else {
    a = sums(pairs(pa), wa);
    b = sums(pairs(pb), wb);
    if constexpr (LAYOUT == APART_8) {
      a = _mm_add_epi32(a, sums(pairs(pa + 16), wa + 2));
      b = _mm_add_epi32(b, sums(pairs(pb + 16), wb + 2));
    }
  }
}

// All output pixels in `ROWS` rows, two at a time, the rows sharing each two's offsets and
// weights. The row pointers, offsets and weights are copied to locals: a vector store may alias
// anything, and would otherwise make the compiler load them again after every row.
template <Layout LAYOUT, int ROWS>
void run_rows(const ColumnTable& table, const std::uint8_t* const* src_rows, std::uint16_t* const* out_rows) {
  constexpr int shift = COLUMN_BITS - RING_FRACTION;
  constexpr int per_two = LAYOUT == SHARED_4 ? 1 : 2;  // words
  constexpr int vectors = LAYOUT == APART_8 ? 8 : 4;   // per two outputs
  const std::uint8_t* src[ROWS];
  std::uint16_t* out[ROWS];
  for (int r = 0; r < ROWS; ++r) src[r] = src_rows[r], out[r] = out_rows[r];
  const __m128i half = _mm_set1_epi32(1 << (shift - 1));
  const std::int32_t* at = table.words.data() + 1;
  const auto* v = reinterpret_cast<const __m128i*>(table.vectors.data());
  const std::ptrdiff_t twos = (table.dst_width + 1) / 2;
  for (std::ptrdiff_t q = 0; q < twos; ++q, at += per_two, v += vectors) {
    const std::ptrdiff_t a0 = at[0], b0 = at[per_two - 1];
    __m128i w[vectors];
    for (int k = 0; k < vectors; ++k) w[k] = _mm_load_si128(v + k);
    for (int r = 0; r < ROWS; ++r) {
      // Several rows are read side by side, more streams than the hardware prefetcher follows well.
      _mm_prefetch(reinterpret_cast<const char*>(src[r] + a0) + PREFETCH_AHEAD, _MM_HINT_T0);
      __m128i a, b;
      sums<LAYOUT>(src[r] + a0, src[r] + b0, w, w + vectors / 2, a, b);
      a = _mm_srai_epi32(_mm_add_epi32(a, half), shift);
      b = _mm_srai_epi32(_mm_add_epi32(b, half), shift);
      _mm_store_si128(reinterpret_cast<__m128i*>(out[r] + 8 * q), _mm_packs_epi32(a, b));
    }
  }
}

template <Layout LAYOUT>
void run_layout(const ColumnTable& table, const std::uint8_t* const* src, std::uint16_t* const* out, int rows) {
  for (; rows >= 4; rows -= 4, src += 4, out += 4) run_rows<LAYOUT, 4>(table, src, out);
  for (; rows > 0; --rows, ++src, ++out) run_rows<LAYOUT, 1>(table, src, out);
}

void run_columns(const ColumnTable& table, const std::uint8_t* const* src, std::uint16_t* const* out, int rows) {
  switch (table.words[0]) {
    case SHARED_4: return run_layout<SHARED_4>(table, src, out, rows);
    case APART_4: return run_layout<APART_4>(table, src, out, rows);
    default: return run_layout<APART_8>(table, src, out, rows);
  }
}

// Rows: 8 ring values from each of two rows interleaved into 16-bit pairs for pmaddwd against
// the two rows' weights, so every sum is exact in 32 bits (with at most MAX_ROWS rows of at most
// 255 · 128 each and weights summing to 1 << 15, it stays below 1 << 31) and rounded to nearest
// once. With one row its weight is a whole 1 << 15, which no signed 16-bit lane holds, so that
// row is just rounded.
constexpr int MAX_ROWS = 16;
constexpr int ROW_BITS = 15;
constexpr int ROW_SHIFT = ROW_BITS + RING_FRACTION;

// round(s / 2^k) for non-negative s: floor(s / 2^(k−1)) then (x + 1) >> 1 by pavgw, after the
// 32-bit lanes are packed to 16 bits (at most 2 · 255 + 1 there).
inline __m128i round_pack(__m128i lo, __m128i hi) {
  return _mm_avg_epu16(_mm_packs_epi32(_mm_srai_epi32(lo, ROW_SHIFT - 1), _mm_srai_epi32(hi, ROW_SHIFT - 1)),
                       _mm_setzero_si128());
}

// 8 mixed values, 0..255 in 16-bit lanes, from the ring values [i, i + 8).
template <int COUNT>
inline __m128i mix8(const std::uint16_t* const* rows, const __m128i* w, int count, std::ptrdiff_t i) {
  const int n = COUNT > 0 ? COUNT : count;
  const __m128i first = loadu(rows[0] + i);
  if (n == 1)  // (v + 64) >> 7
    return _mm_avg_epu16(_mm_srli_epi16(first, RING_FRACTION - 1), _mm_setzero_si128());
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
template <int COUNT, bool WASH>
inline __m128i out16(const std::uint16_t* const* rows, const __m128i* w, int count, const WashVectors& wash,
                     std::ptrdiff_t i) {
  __m128i lo = mix8<COUNT>(rows, w, count, i), hi = mix8<COUNT>(rows, w, count, i + 8);
  if constexpr (WASH) {
    lo = wash_lanes(lo, wash);
    hi = wash_lanes(hi, wash);
  }
  return _mm_packus_epi16(lo, hi);
}

// The row writer's view of this kernel (row_writer.h): its vectors and their stores, a partial
// one through a buffer, so that it stops at its last byte.
struct Row16 {
  static constexpr int BYTES = 16;
  template <int COUNT, bool WASH>
  static constexpr auto out = out16<COUNT, WASH>;
  static void store(std::uint8_t* p, __m128i v) { _mm_storeu_si128(reinterpret_cast<__m128i*>(p), v); }
  static void stream(std::uint8_t* p, __m128i v) { _mm_stream_si128(reinterpret_cast<__m128i*>(p), v); }
  static void store_part(std::uint8_t* p, std::ptrdiff_t count, __m128i v) {
    alignas(16) std::uint8_t bytes[16];
    _mm_store_si128(reinterpret_cast<__m128i*>(bytes), v);
    std::memcpy(p, bytes, static_cast<std::size_t>(count));
  }
};

void mix_rows(const std::uint16_t* const* rows, const std::int32_t* weights, int count, std::uint8_t* out,
              std::ptrdiff_t n, bool stream, const WashTerms* wash) {
  // Weight pairs (row 2p in the low 16 bits, row 2p + 1 in the high), zero past the last row.
  __m128i w[MAX_ROWS / 2] = {};
  for (int k = 0; k < count; k += 2) {
    const auto lo = static_cast<std::uint32_t>(weights[k]) & 0xFFFF;
    const auto hi = k + 1 < count ? static_cast<std::uint32_t>(weights[k + 1]) << 16 : 0;
    w[k / 2] = _mm_set1_epi32(static_cast<std::int32_t>(lo | hi));
  }
  if (wash == nullptr) return mix_row<Row16, false>(rows, w, count, out, n, stream, WashVectors{});
  const auto add = [&](int c) { return static_cast<std::int16_t>(wash->add[c]); };
  const WashVectors terms{_mm_set1_epi16(static_cast<std::int16_t>(wash->keep)),
                          _mm_setr_epi16(add(0), add(1), add(2), add(3), add(0), add(1), add(2), add(3))};
  mix_row<Row16, true>(rows, w, count, out, n, stream, terms);
}

// Rows first, down: each source byte times its row's weight by pmulhuw, with the row count T in
// the lane's low byte, the counted rounding bias (kernels.h); the sums over the rows stay
// 16-bit, and `across` rounds them to nearest.
constexpr int DOWN_AHEAD = 512;  // bytes ahead of the 16 being mixed

// The ring values of source bytes [i, i + 16), in order.
template <int COUNT, bool PREFETCH>
inline void down16(const std::uint8_t* const* rows, const __m128i* w, int count, __m128i bias, std::ptrdiff_t i,
                   __m128i* out) {
  const int n = COUNT > 0 ? COUNT : count;
  // Rows side by side are more streams than the hardware prefetcher follows well.
  if constexpr (PREFETCH)
    for (int k = 0; k < n; ++k) _mm_prefetch(reinterpret_cast<const char*>(rows[k] + i) + DOWN_AHEAD, _MM_HINT_T0);
  __m128i lo = _mm_setzero_si128(), hi = _mm_setzero_si128();
  for (int k = 0; k < n; ++k) {
    const __m128i a = loadu(rows[k] + i);
    lo = _mm_add_epi16(lo, _mm_mulhi_epu16(_mm_unpacklo_epi8(bias, a), w[k]));
    hi = _mm_add_epi16(hi, _mm_mulhi_epu16(_mm_unpackhi_epi8(bias, a), w[k]));
  }
  _mm_storeu_si128(out, lo);
  _mm_storeu_si128(out + 1, hi);
}

template <int COUNT>
void down_n(const std::uint8_t* const* rows, const std::int32_t* weights, int count, std::uint16_t* out,
            std::ptrdiff_t n) {
  // The row pointers and weights in locals, so that the stores cannot make the compiler load
  // them again.
  const std::uint8_t* r[MAX_ROWS];
  __m128i w[MAX_ROWS];
  for (int k = 0; k < count; ++k) {
    r[k] = rows[k];
    w[k] = _mm_set1_epi16(static_cast<std::int16_t>(static_cast<std::uint16_t>(weights[k])));
  }
  const __m128i bias = _mm_set1_epi8(static_cast<char>(count));
  std::ptrdiff_t i = 0;
  for (; i + 64 <= n; i += 64) {  // a prefetch a cache line
    down16<COUNT, true>(r, w, count, bias, i, reinterpret_cast<__m128i*>(out + i));
    for (int j = 16; j < 64; j += 16)
      down16<COUNT, false>(r, w, count, bias, i + j, reinterpret_cast<__m128i*>(out + i + j));
  }
  for (; i + 16 <= n; i += 16) down16<COUNT, false>(r, w, count, bias, i, reinterpret_cast<__m128i*>(out + i));
  if (i == n) return;
  // The last few bytes of each row, copied out: reading 16 from the source could pass its end.
  alignas(16) std::uint8_t tail[MAX_ROWS][16] = {};
  const std::uint8_t* tails[MAX_ROWS];
  for (int k = 0; k < count; ++k) {
    std::memcpy(tail[k], r[k] + i, static_cast<std::size_t>(n - i));
    tails[k] = tail[k];
  }
  down16<COUNT, false>(tails, w, count, bias, 0, reinterpret_cast<__m128i*>(out + i));
}

void mix_down(const std::uint8_t* const* rows, const std::int32_t* weights, int count, std::uint16_t* out,
              std::ptrdiff_t n) {
  with_tap_count<4>(count, [&](auto k) { down_n<decltype(k)::value>(rows, weights, count, out, n); });
}

// Rows first, across: output pixels 2q and 2q + 1, 0..255 in 16-bit lanes, from the columns'
// windows and weights over ring values instead of bytes. Each sum is exact in 32 bits (at most
// 255 · 2^7 · 2^14) and rounded once to a byte.
template <Layout LAYOUT>
inline __m128i across_two(const std::uint16_t* in, const std::int32_t* at, const __m128i* v) {
  constexpr int shift = COLUMN_BITS + RING_FRACTION;
  constexpr int per_two = LAYOUT == SHARED_4 ? 1 : 2;
  constexpr int vectors = LAYOUT == APART_8 ? 8 : 4;
  const __m128i half = _mm_set1_epi32(1 << (shift - 1));
  const std::uint16_t *pa = in + at[0], *pb = in + at[per_two - 1];
  const __m128i *wa = v, *wb = v + vectors / 2;
  __m128i a, b;
  sums<LAYOUT>(pa, pb, wa, wb, a, b);
  return _mm_packs_epi32(_mm_srai_epi32(_mm_add_epi32(a, half), shift), _mm_srai_epi32(_mm_add_epi32(b, half), shift));
}

template <Layout LAYOUT>
void across_layout(const ColumnTable& table, const std::uint16_t* in, std::uint8_t* out) {
  constexpr int per_two = LAYOUT == SHARED_4 ? 1 : 2;  // words
  constexpr int vectors = LAYOUT == APART_8 ? 8 : 4;   // per two outputs
  const std::int32_t* at = table.words.data() + 1;
  const auto* v = reinterpret_cast<const __m128i*>(table.vectors.data());
  const std::ptrdiff_t width = table.dst_width;
  std::ptrdiff_t x = 0;
  for (; x + 4 <= width; x += 4, at += 2 * per_two, v += 2 * vectors) {
    const __m128i lo = across_two<LAYOUT>(in, at, v), hi = across_two<LAYOUT>(in, at + per_two, v + vectors);
    _mm_storeu_si128(reinterpret_cast<__m128i*>(out + 4 * x), _mm_packus_epi16(lo, hi));
  }
  if (x == width) return;
  // One to three pixels left, one or two twos of the table (an odd last one padded there).
  const __m128i lo = across_two<LAYOUT>(in, at, v);
  const __m128i hi = x + 2 < width ? across_two<LAYOUT>(in, at + per_two, v + vectors) : _mm_setzero_si128();
  alignas(16) std::uint8_t bytes[16];
  _mm_store_si128(reinterpret_cast<__m128i*>(bytes), _mm_packus_epi16(lo, hi));
  std::memcpy(out + 4 * x, bytes, static_cast<std::size_t>(4 * (width - x)));
}

void run_across(const ColumnTable& table, const std::uint16_t* in, std::uint8_t* out) {
  switch (table.words[0]) {
    case SHARED_4: return across_layout<SHARED_4>(table, in, out);
    case APART_4: return across_layout<APART_4>(table, in, out);
    default: return across_layout<APART_8>(table, in, out);
  }
}

const ColumnKernel columns{"sse2 columns", Isa::sse2, COLUMN_BITS, prepare_columns, run_columns};
const RowKernel rows{"sse2 rows", Isa::sse2, ROW_BITS, MAX_ROWS, true, mix_rows};
const RowsFirstKernel rows_first{"sse2 rows, then sse2 columns", &columns, ROW_BITS, MAX_ROWS, mix_down, run_across};

}  // namespace

const ColumnKernel* sse2_column_kernel() { return &columns; }
const RowKernel* sse2_row_kernel() { return &rows; }
const RowsFirstKernel* sse2_rows_first_kernel() { return &rows_first; }

}  // namespace gladewend::scaler_detail

#endif  // the getters of a build without these kernels are in absent_kernels.cpp
