// The scaler's kernels for x86-64 processors with AVX2, chosen at run time.
#include "kernels.h"
#include "tap_count.h"

#if defined(__x86_64__) || defined(__i386__)
#include <immintrin.h>

#include <cstring>

#pragma GCC push_options
#pragma GCC target("avx2")
#include "x86/row_writer.h"
#pragma GCC pop_options

#define GW_AVX2 __attribute__((target("avx2")))
#define GW_AVX2_INLINE inline __attribute__((target("avx2"), always_inline))

namespace gladewend::scaler_detail {
namespace {

// Columns, first choice: four output pixels at a time, two per 128-bit lane, where each pair's
// taps lie within 4 source pixels (one 16-byte load per lane). For each tap a byte shuffle
// places the tap's source byte of every output value in the high byte of a 16-bit lane, its
// low byte the output's tap count, for pmulhuw by the tap's weight: the counted rounding bias
// (kernels.h).
//
// ColumnTable::words: per quad, the byte offsets of its two windows, its tap count, and the
// byte offset of its vectors.
// ColumnTable::vectors: per quad, the shuffle of the first tap (that of tap t is 4t further
// on, in the high bytes), the tap counts (in the low bytes), then one vector of weights per tap.
constexpr int SHUFFLE_BITS = 15;  // unsigned 16-bit weights, a whole 1.0 included
constexpr int QUAD = 4;          // output pixels
constexpr int LANE_WINDOW = 4;    // source pixels
constexpr std::size_t VECTOR = 32;  // bytes
constexpr std::uint8_t ZERO = 0x80;  // a shuffle index that yields zero
constexpr int PREFETCH_AHEAD = 256;  // bytes ahead of a window

// The window of lane `lane` of the quad at x0: its first output's first tap, or less near the end.
int lane_window(const AxisTaps& taps, int x0, int lane) {
  const int x = x0 + 2 * lane < taps.dst ? x0 + 2 * lane : x0;
  const int first = taps.first[static_cast<std::size_t>(x)];
  return first < taps.src - LANE_WINDOW ? first : taps.src - LANE_WINDOW;
}

bool lanes_fit(const AxisTaps& taps) {
  if (taps.src < LANE_WINDOW) return false;
  for (int x = 0; x < taps.dst; ++x) {
    const auto at = static_cast<std::size_t>(x);
    const int base = lane_window(taps, x / QUAD * QUAD, x % QUAD / 2);
    if (taps.first[at] < base || taps.first[at] + taps.count[at] > base + LANE_WINDOW) return false;
  }
  return true;
}

bool prepare_shuffled(const AxisTaps& taps, ColumnTable& table) {
  if (!lanes_fit(taps)) return false;
  table.src_width = taps.src;
  table.dst_width = taps.dst;
  table.window = LANE_WINDOW;
  table.words.clear();
  table.vectors.clear();
  for (int x0 = 0; x0 < taps.dst; x0 += QUAD) {
    const int end = x0 + QUAD < taps.dst ? x0 + QUAD : taps.dst;
    int count = 0;
    for (int x = x0; x < end; ++x)
      if (taps.count[static_cast<std::size_t>(x)] > count) count = taps.count[static_cast<std::size_t>(x)];
    const std::size_t at = table.vectors.size();
    table.words.push_back(4 * lane_window(taps, x0, 0));
    table.words.push_back(4 * lane_window(taps, x0, 1));
    table.words.push_back(count);
    table.words.push_back(static_cast<std::int32_t>(at));
    table.vectors.resize(at + VECTOR * static_cast<std::size_t>(2 + count), 0);
    std::uint8_t* shuffle = table.vectors.data() + at;
    std::uint8_t* bias = shuffle + VECTOR;
    std::uint8_t* weights = bias + VECTOR;
    for (std::size_t b = 0; b < VECTOR; b += 2) shuffle[b] = ZERO;
    for (int x = x0; x < end; ++x) {
      const auto i = static_cast<std::size_t>(x);
      const int base = lane_window(taps, x0, (x - x0) / 2);
      const int word = 4 * (x - x0);  // first of its four 16-bit lanes
      for (int c = 0; c < 4; ++c) {
        shuffle[2 * (word + c) + 1] = static_cast<std::uint8_t>(4 * (taps.first[i] - base) + c);
        bias[2 * (word + c)] = static_cast<std::uint8_t>(taps.count[i]);
      }
      for (int k = 0; k < taps.count[i]; ++k) {
        const auto w = static_cast<std::uint16_t>(taps.weight[static_cast<std::size_t>(taps.offset[i] + k)]);
        for (int c = 0; c < 4; ++c) std::memcpy(weights + VECTOR * static_cast<std::size_t>(k) + 2 * (word + c), &w, 2);
      }
    }
  }
  return true;
}

GW_AVX2_INLINE __m256i load_lanes(const std::uint8_t* lo, const std::uint8_t* hi) {
  return _mm256_inserti128_si256(
      _mm256_castsi128_si256(_mm_loadu_si128(reinterpret_cast<const __m128i*>(lo))),
      _mm_loadu_si128(reinterpret_cast<const __m128i*>(hi)), 1);
}

// One quad in `ROWS` rows, which share its shuffles and weights.
template <int TAPS, int ROWS>
GW_AVX2_INLINE void run_shuffled_quad(const std::uint8_t* const* src, const std::int32_t* word, const std::uint8_t* v,
                                      std::uint16_t* const* out, std::ptrdiff_t q) {
  const __m256i next_tap = _mm256_set1_epi16(4 << 8);
  __m256i shuffle[TAPS], w[TAPS];
  shuffle[0] = _mm256_load_si256(reinterpret_cast<const __m256i*>(v));
  const __m256i bias = _mm256_load_si256(reinterpret_cast<const __m256i*>(v + VECTOR));
  for (int t = 0; t < TAPS; ++t) {
    if (t > 0) shuffle[t] = _mm256_add_epi16(shuffle[t - 1], next_tap);
    w[t] = _mm256_load_si256(reinterpret_cast<const __m256i*>(v + VECTOR * static_cast<std::size_t>(2 + t)));
  }
  for (int r = 0; r < ROWS; ++r) {
    // Several rows are read side by side, more streams than the hardware prefetcher follows well.
    _mm_prefetch(reinterpret_cast<const char*>(src[r] + word[0]) + PREFETCH_AHEAD, _MM_HINT_T0);
    const __m256i px = load_lanes(src[r] + word[0], src[r] + word[1]);
    __m256i sum = _mm256_mulhi_epu16(_mm256_or_si256(_mm256_shuffle_epi8(px, shuffle[0]), bias), w[0]);
    for (int t = 1; t < TAPS; ++t)
      sum = _mm256_add_epi16(sum, _mm256_mulhi_epu16(_mm256_or_si256(_mm256_shuffle_epi8(px, shuffle[t]), bias), w[t]));
    _mm256_store_si256(reinterpret_cast<__m256i*>(out[r] + 4 * QUAD * q), sum);
  }
}

template <int ROWS>
GW_AVX2 void run_shuffled_rows(const ColumnTable& table, const std::uint8_t* const* src, std::uint16_t* const* out) {
  const std::int32_t* word = table.words.data();
  const std::uint8_t* vectors = table.vectors.data();
  const int quads = (table.dst_width + QUAD - 1) / QUAD;
  for (int q = 0; q < quads; ++q, word += 4) {
    const std::uint8_t* v = vectors + word[3];
    switch (word[2]) {
      case 1: run_shuffled_quad<1, ROWS>(src, word, v, out, q); break;
      case 2: run_shuffled_quad<2, ROWS>(src, word, v, out, q); break;
      case 3: run_shuffled_quad<3, ROWS>(src, word, v, out, q); break;
      default: run_shuffled_quad<4, ROWS>(src, word, v, out, q); break;
    }
  }
}

GW_AVX2 void run_shuffled(const ColumnTable& table, const std::uint8_t* const* src, std::uint16_t* const* out,
                          int rows) {
  for (; rows >= 8; rows -= 8, src += 8, out += 8) run_shuffled_rows<8>(table, src, out);
  if (rows >= 4) run_shuffled_rows<4>(table, src, out), rows -= 4, src += 4, out += 4;
  for (; rows > 0; --rows, ++src, ++out) run_shuffled_rows<1>(table, src, out);
}

// Columns, for footprints the first choice cannot take: each output pixel reads one window of
// `SLOTS` source pixels from 16-byte loads, which a byte shuffle spreads into 16-bit pairs of
// neighbouring pixels, channel by channel, for pmaddwd against the pair's two weights. Two
// output pixels share a 256-bit register (one per 128-bit lane); four make one quad, stored as
// 16 ring values.
//
// ColumnTable::words: per output pixel, the byte offset of its window in the source row.
// ColumnTable::vectors: per quad, for outputs (x, x+2) then (x+1, x+3), SLOTS / 2 weight-pair
// vectors of 32 bytes each (one lane per output: w[2p], w[2p+1] repeated for the 4 channels).
constexpr int COLUMN_BITS = 14;  // weights as signed 16-bit, with room for a whole 1.0
constexpr int PAIR_BYTES = 32;

int slots_for(int max_count) { return max_count <= 4 ? 4 : max_count <= 8 ? 8 : 0; }

bool prepare_columns(const AxisTaps& taps, ColumnTable& table) {
  const int slots = slots_for(taps.max_count);
  if (slots == 0 || taps.src < slots) return false;
  table.src_width = taps.src;
  table.dst_width = taps.dst;
  table.window = slots;
  const int quads = (taps.dst + QUAD - 1) / QUAD;
  table.words.assign(static_cast<std::size_t>(quads) * QUAD, 0);
  table.vectors.assign(static_cast<std::size_t>(quads) * QUAD * (slots / 2) * (PAIR_BYTES / 2), 0);
  for (int x = 0; x < taps.dst; ++x) {
    const auto at = static_cast<std::size_t>(x);
    const int first = taps.first[at];
    const int window = first < taps.src - slots ? first : taps.src - slots;
    table.words[at] = 4 * window;
    // Output x sits in lane (x % 4) / 2 of the vector for outputs of its parity.
    const int quad = x / QUAD, in_quad = x % QUAD;
    const int side = in_quad % 2, lane = in_quad / 2;
    std::uint8_t* pairs = table.vectors.data() +
                          (static_cast<std::size_t>(quad) * 2 + static_cast<std::size_t>(side)) *
                              static_cast<std::size_t>(slots / 2) * PAIR_BYTES;
    for (int k = 0; k < taps.count[at]; ++k) {
      const int slot = first - window + k;
      const auto w = static_cast<std::int16_t>(taps.weight[static_cast<std::size_t>(taps.offset[at] + k)]);
      std::uint8_t* lane_bytes = pairs + (slot / 2) * PAIR_BYTES + 16 * lane;
      for (int c = 0; c < 4; ++c) std::memcpy(lane_bytes + 4 * c + 2 * (slot % 2), &w, 2);
    }
  }
  return true;
}

// From 4 pixels of 4 bytes: channel c of pixels 0 and 1 (then 2 and 3) as a pair of 16-bit values.
GW_AVX2_INLINE __m256i pair01(__m256i px) {
  const __m256i s = _mm256_setr_epi8(0, -1, 4, -1, 1, -1, 5, -1, 2, -1, 6, -1, 3, -1, 7, -1,  //
                                     0, -1, 4, -1, 1, -1, 5, -1, 2, -1, 6, -1, 3, -1, 7, -1);
  return _mm256_shuffle_epi8(px, s);
}
GW_AVX2_INLINE __m256i pair23(__m256i px) {
  const __m256i s = _mm256_setr_epi8(8, -1, 12, -1, 9, -1, 13, -1, 10, -1, 14, -1, 11, -1, 15, -1,  //
                                     8, -1, 12, -1, 9, -1, 13, -1, 10, -1, 14, -1, 11, -1, 15, -1);
  return _mm256_shuffle_epi8(px, s);
}


// The 32-bit sums, one pixel per lane, of the outputs whose windows start at `lo` and `hi`.
template <int SLOTS>
GW_AVX2_INLINE __m256i column_sums(const std::uint8_t* lo, const std::uint8_t* hi, const std::uint8_t* w) {
  const auto* wv = reinterpret_cast<const __m256i*>(w);
  const __m256i a = load_lanes(lo, hi);
  __m256i s = _mm256_add_epi32(_mm256_madd_epi16(pair01(a), _mm256_load_si256(wv)),
                               _mm256_madd_epi16(pair23(a), _mm256_load_si256(wv + 1)));
  if constexpr (SLOTS == 8) {
    const __m256i b = load_lanes(lo + 16, hi + 16);
    s = _mm256_add_epi32(s, _mm256_add_epi32(_mm256_madd_epi16(pair01(b), _mm256_load_si256(wv + 2)),
                                             _mm256_madd_epi16(pair23(b), _mm256_load_si256(wv + 3))));
  }
  return s;
}

// One quad in `ROWS` rows, which share its offsets and weights.
template <int SLOTS, int ROWS>
GW_AVX2_INLINE void run_quad(const std::uint8_t* const* src, const std::int32_t* at, const std::uint8_t* w,
                             std::uint16_t* const* out, std::ptrdiff_t q) {
  constexpr int shift = COLUMN_BITS - RING_FRACTION;
  constexpr std::ptrdiff_t side_bytes = SLOTS / 2 * PAIR_BYTES;
  const __m256i half = _mm256_set1_epi32(1 << (shift - 1));
  for (int r = 0; r < ROWS; ++r) {
    // Several rows are read side by side, more streams than the hardware prefetcher follows well.
    _mm_prefetch(reinterpret_cast<const char*>(src[r] + at[0]) + PREFETCH_AHEAD, _MM_HINT_T0);
    __m256i even = column_sums<SLOTS>(src[r] + at[0], src[r] + at[2], w);
    __m256i odd = column_sums<SLOTS>(src[r] + at[1], src[r] + at[3], w + side_bytes);
    even = _mm256_srai_epi32(_mm256_add_epi32(even, half), shift);
    odd = _mm256_srai_epi32(_mm256_add_epi32(odd, half), shift);
    // packs interleaves by lane: (x, x+1) from the low lanes, (x+2, x+3) from the high ones.
    _mm256_store_si256(reinterpret_cast<__m256i*>(out[r] + 4 * QUAD * q), _mm256_packs_epi32(even, odd));
  }
}

template <int SLOTS, int ROWS>
GW_AVX2 void run_rows(const ColumnTable& table, const std::uint8_t* const* src, std::uint16_t* const* out) {
  constexpr std::ptrdiff_t quad_bytes = SLOTS * PAIR_BYTES;
  const std::int32_t* at = table.words.data();
  const std::uint8_t* w = table.vectors.data();
  const int quads = (table.dst_width + QUAD - 1) / QUAD;
  for (int q = 0; q < quads; ++q, at += QUAD, w += quad_bytes) run_quad<SLOTS, ROWS>(src, at, w, out, q);
}

template <int SLOTS>
GW_AVX2 void run_slots(const ColumnTable& table, const std::uint8_t* const* src, std::uint16_t* const* out, int rows) {
  for (; rows >= 4; rows -= 4, src += 4, out += 4) run_rows<SLOTS, 4>(table, src, out);
  for (; rows > 0; --rows, ++src, ++out) run_rows<SLOTS, 1>(table, src, out);
}

GW_AVX2 void run_columns(const ColumnTable& table, const std::uint8_t* const* src, std::uint16_t* const* out,
                         int rows) {
  if (table.window == 4)
    run_slots<4>(table, src, out, rows);
  else
    run_slots<8>(table, src, out, rows);
}

// Rows: 16 ring values a register, each row's product rounded by pmulhrsw to the ring's 7
// fraction bits, so with at most MAX_ROWS rows the sum stays within 1/16 of a level.
constexpr int MAX_ROWS = 16;
constexpr int ROW_BITS = 15;

GW_AVX2_INLINE __m256i to_bytes(__m256i ring) {
  // (v + 64) >> 7: the ring's fraction bits rounded away.
  return _mm256_mulhrs_epi16(ring, _mm256_set1_epi16(1 << (15 - RING_FRACTION)));
}

template <int COUNT>
GW_AVX2_INLINE __m256i mix16(const std::uint16_t* const* rows, const __m256i* w, int count, std::ptrdiff_t i) {
  const int n = COUNT > 0 ? COUNT : count;
  const __m256i first = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(rows[0] + i));
  if (n == 1) return to_bytes(first);
  __m256i s = _mm256_mulhrs_epi16(first, w[0]);
  for (int k = 1; k < n; ++k)
    s = _mm256_add_epi16(s, _mm256_mulhrs_epi16(_mm256_loadu_si256(reinterpret_cast<const __m256i*>(rows[k] + i)), w[k]));
  return to_bytes(s);
}

// The wash's terms in 16-bit lanes, add[] repeating the four channels' terms (every run of 16
// ring values starts on a whole pixel).
struct WashVectors {
  __m256i keep, add;
};

// Washes byte values held in 16-bit lanes.
GW_AVX2_INLINE __m256i wash_lanes(__m256i b, const WashVectors& w) {
  const __m256i x = _mm256_add_epi16(_mm256_mullo_epi16(b, w.keep), w.add);
  return _mm256_srli_epi16(_mm256_mulhi_epu16(x, _mm256_set1_epi16(static_cast<std::int16_t>(0x8081))), 7);
}

// 32 output bytes from the ring values [i, i + 32). Each mixed value lies in 0..255 already (a
// ring value is at most 255 · 128 + 4, mixing adds at most count/2), so the wash can work on
// the 16-bit lanes before they are packed.
template <int COUNT, bool WASH>
GW_AVX2_INLINE __m256i out32(const std::uint16_t* const* rows, const __m256i* w, int count,
                             const WashVectors& wash, std::ptrdiff_t i) {
  __m256i lo = mix16<COUNT>(rows, w, count, i), hi = mix16<COUNT>(rows, w, count, i + 16);
  if constexpr (WASH) {
    lo = wash_lanes(lo, wash);
    hi = wash_lanes(hi, wash);
  }
  return _mm256_permute4x64_epi64(_mm256_packus_epi16(lo, hi), 0xD8);  // packus interleaves by 128-bit lane
}

// The row writer's view of this kernel (row_writer.h): its vectors and their stores, a partial
// one through a buffer, so that it stops at its last byte.
struct Row32 {
  static constexpr int BYTES = 32;
  template <int COUNT, bool WASH>
  static constexpr auto out = out32<COUNT, WASH>;
  GW_AVX2_INLINE static void store(std::uint8_t* p, __m256i v) {
    _mm256_storeu_si256(reinterpret_cast<__m256i*>(p), v);
  }
  GW_AVX2_INLINE static void stream(std::uint8_t* p, __m256i v) {
    _mm256_stream_si256(reinterpret_cast<__m256i*>(p), v);
  }
  GW_AVX2_INLINE static void store_part(std::uint8_t* p, std::ptrdiff_t count, __m256i v) {
    alignas(32) std::uint8_t bytes[32];
    _mm256_store_si256(reinterpret_cast<__m256i*>(bytes), v);
    std::memcpy(p, bytes, static_cast<std::size_t>(count));
  }
};

GW_AVX2 void mix_rows(const std::uint16_t* const* rows, const std::int32_t* weights, int count, std::uint8_t* out,
                      std::ptrdiff_t n, bool stream, const WashTerms* wash) {
  __m256i w[MAX_ROWS] = {};
  for (int k = 0; k < count; ++k) w[k] = _mm256_set1_epi16(static_cast<std::int16_t>(weights[k]));
  if (wash == nullptr) return mix_row<Row32, false>(rows, w, count, out, n, stream, WashVectors{});
  const auto add = [&](int c) { return static_cast<std::int16_t>(wash->add[c]); };
  const WashVectors terms{_mm256_set1_epi16(static_cast<std::int16_t>(wash->keep)),
                          _mm256_setr_epi16(add(0), add(1), add(2), add(3), add(0), add(1), add(2), add(3), add(0),
                                            add(1), add(2), add(3), add(0), add(1), add(2), add(3))};
  mix_row<Row32, true>(rows, w, count, out, n, stream, terms);
}

const ColumnKernel shuffled_columns{"avx2 columns", Isa::avx2, SHUFFLE_BITS, prepare_shuffled, run_shuffled};
const ColumnKernel pair_columns{"avx2 pair columns", Isa::avx2, COLUMN_BITS, prepare_columns, run_columns};
const RowKernel rows{"avx2 rows", Isa::avx2, ROW_BITS, MAX_ROWS, true, mix_rows};

}  // namespace

const ColumnKernel* avx2_column_kernel() { return &shuffled_columns; }
const ColumnKernel* avx2_pair_column_kernel() { return &pair_columns; }
const RowKernel* avx2_row_kernel() { return &rows; }

}  // namespace gladewend::scaler_detail

#endif  // the getters of a build without these kernels are in absent_kernels.cpp
