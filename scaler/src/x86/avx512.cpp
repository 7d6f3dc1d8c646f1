// The scaler's kernels for x86-64 processors with AVX-512 (BW, VL and VBMI), chosen at run time.
#include "kernels.h"
#include "tap_count.h"

#if defined(__x86_64__) || defined(__i386__)
#include "x86/avx512.h"

#include <algorithm>
#include <cstring>

#pragma GCC push_options
#pragma GCC target("avx512f,avx512bw,avx512vl,avx512vbmi")
#include "x86/row_writer.h"
#pragma GCC pop_options

namespace gladewend::scaler_detail {

namespace avx512 {
namespace {

// The values of group g, [begin, end), and the pixels they belong to, [first, last]; none
// (end ≤ begin) for a group past the values.
struct GroupValues {
  int begin, end, first, last;
};

GroupValues group_values(const AxisTaps& taps, int channels, int g) {
  const int begin = LANES * g, end = std::min(begin + LANES, channels * taps.dst);
  if (end <= begin) return {begin, begin, 0, -1};
  return {begin, end, begin / channels, (end - 1) / channels};
}

// The window base for group g: its first pixel's first tap, or less near the row's end; past
// the values, that of the last pixel.
int window_base(const AxisTaps& taps, const GroupValues& group, int window) {
  const int x = group.last >= group.first ? group.first : taps.dst - 1;
  const int first = taps.first[static_cast<std::size_t>(x)];
  return first < taps.src - window ? first : taps.src - window;
}

// Whether every group's pixels fit into a window of `window` pixels.
bool fits(const AxisTaps& taps, int channels, int groups, int window) {
  if (taps.src < window) return false;
  for (int g = 0; g < groups; ++g) {
    const GroupValues group = group_values(taps, channels, g);
    const int base = window_base(taps, group, window);
    for (int x = group.first; x <= group.last; ++x) {
      const auto at = static_cast<std::size_t>(x);
      if (taps.first[at] < base || taps.first[at] + taps.count[at] > base + window) return false;
    }
  }
  return true;
}

}  // namespace

bool prepare_groups(const AxisTaps& taps, const std::uint8_t* bytes, int channels, int step, ColumnTable& table) {
  if (taps.max_count > MAX_TAPS) return false;
  const int values = channels * taps.dst;
  const int groups = ((values + LANES - 1) / LANES + step - 1) / step * step;
  const int window = fits(taps, channels, groups, 16) ? 16 : fits(taps, channels, groups, 32) ? 32 : 0;
  if (window == 0) return false;
  table.src_width = taps.src;
  table.dst_width = taps.dst;
  table.window = window;
  table.padding = -1;
  table.words.clear();
  table.vectors.clear();
  for (int g = 0; g < groups; ++g) {
    const GroupValues group = group_values(taps, channels, g);
    const int base = window_base(taps, group, window);
    int count = 1;  // a group past the values sums to zero with one tap of weight 0
    for (int x = group.first; x <= group.last; ++x)
      count = std::max(count, int{taps.count[static_cast<std::size_t>(x)]});
    const std::size_t at = table.vectors.size();
    table.words.push_back(4 * base);
    table.words.push_back(count);
    table.words.push_back(static_cast<std::int32_t>(at));
    table.vectors.resize(at + VECTOR * static_cast<std::size_t>(1 + count), 0);
    std::uint8_t* index = table.vectors.data() + at;
    std::uint8_t* weights = index + VECTOR;
    for (int x = group.first; x <= group.last; ++x) {
      const auto i = static_cast<std::size_t>(x);
      for (int c = 0; c < channels; ++c) {
        const int lane = x * channels + c - group.begin;
        if (lane < 0 || lane >= group.end - group.begin) continue;  // a pixel split between groups
        index[2 * lane + 1] = static_cast<std::uint8_t>(4 * (taps.first[i] - base) + bytes[c]);
        index[2 * lane] = static_cast<std::uint8_t>((window == 16 ? SECOND_TABLE : 0) + taps.count[i]);
        for (int k = 0; k < taps.count[i]; ++k) {
          const auto w = static_cast<std::uint16_t>(taps.weight[static_cast<std::size_t>(taps.offset[i] + k)]);
          std::memcpy(weights + VECTOR * static_cast<std::size_t>(k) + 2 * lane, &w, 2);
        }
      }
    }
  }
  return true;
}

}  // namespace avx512

namespace {

using namespace avx512;

constexpr std::uint8_t EVERY_BYTE[4] = {0, 1, 2, 3};

bool prepare_columns(const AxisTaps& taps, ColumnTable& table) { return prepare_groups(taps, EVERY_BYTE, 4, 1, table); }

template <int WINDOW, int ROWS>
GW_AVX512 void run_rows(const ColumnTable& table, const std::uint8_t* const* src, std::uint16_t* const* out) {
  const __m512i counting = counting_bytes();
  const std::int32_t* word = table.words.data();
  const std::uint8_t* vectors = table.vectors.data();
  const auto groups = static_cast<int>(table.words.size() / 3);
  for (int g = 0; g < groups; ++g, word += 3) {
    const std::uint8_t* at[ROWS];
    std::uint16_t* to[ROWS];
    for (int r = 0; r < ROWS; ++r) {
      at[r] = src[r] + word[0];
      to[r] = out[r] + LANES * g;
    }
    run_group_of<WINDOW, ROWS>(word[1], at, vectors + word[2], to, counting);
  }
}

template <int WINDOW>
GW_AVX512 void run_window(const ColumnTable& table, const std::uint8_t* const* src, std::uint16_t* const* out,
                          int rows) {
  for (; rows >= 8; rows -= 8, src += 8, out += 8) run_rows<WINDOW, 8>(table, src, out);
  if (rows >= 4) run_rows<WINDOW, 4>(table, src, out), rows -= 4, src += 4, out += 4;
  if (rows >= 2) run_rows<WINDOW, 2>(table, src, out), rows -= 2, src += 2, out += 2;
  if (rows == 1) run_rows<WINDOW, 1>(table, src, out);
}

GW_AVX512 void run_columns(const ColumnTable& table, const std::uint8_t* const* src, std::uint16_t* const* out,
                           int rows) {
  if (table.window == 16)
    run_window<16>(table, src, out, rows);
  else
    run_window<32>(table, src, out, rows);
}

// Rows: as the AVX2 kernel, 64 ring values (two registers) at a time.
constexpr int MAX_ROWS = 16;

// 64 output bytes from the ring values [i, i + 64): the low bytes of both halves' lanes, in
// order, gathered by one permutation.
template <int COUNT, bool WASH>
GW_AVX512_INLINE __m512i out64(const std::uint16_t* const* rows, const __m512i* w, int count,
                               const WashVectors& wash, std::ptrdiff_t i) {
  __m512i lo = mix_ring<COUNT>(rows, w, count, i), hi = mix_ring<COUNT>(rows, w, count, i + 32);
  if constexpr (WASH) {
    lo = wash_lanes(lo, wash.keep, wash.add);
    hi = wash_lanes(hi, wash.keep, wash.add);
  }
  return _mm512_permutex2var_epi8(lo, _mm512_load_si512(EVEN_BYTES.index), hi);
}

// The row writer's view of this kernel (row_writer.h): its vectors and their stores, partial ones masked.
struct Row64 {
  static constexpr int BYTES = 64;
  template <int COUNT, bool WASH>
  static constexpr auto out = out64<COUNT, WASH>;
  GW_AVX512_INLINE static void store(std::uint8_t* p, __m512i v) { _mm512_storeu_si512(p, v); }
  GW_AVX512_INLINE static void stream(std::uint8_t* p, __m512i v) {
    _mm512_stream_si512(reinterpret_cast<__m512i*>(p), v);
  }
  GW_AVX512_INLINE static void store_part(std::uint8_t* p, std::ptrdiff_t count, __m512i v) {
    _mm512_mask_storeu_epi8(p, (__mmask64{1} << count) - 1, v);
  }
};

GW_AVX512 void mix_rows(const std::uint16_t* const* rows, const std::int32_t* weights, int count, std::uint8_t* out,
                        std::ptrdiff_t n, bool stream, const WashTerms* wash) {
  __m512i w[MAX_ROWS] = {};
  for (int k = 0; k < count; ++k) w[k] = _mm512_set1_epi16(static_cast<std::int16_t>(weights[k]));
  if (wash == nullptr) return mix_row<Row64, false>(rows, w, count, out, n, stream, WashVectors{});
  WashVectors terms;
  terms.keep = _mm512_set1_epi16(static_cast<std::int16_t>(wash->keep));
  std::uint16_t add[32];
  for (int k = 0; k < 32; ++k) add[k] = wash->add[k % 4];
  terms.add = _mm512_loadu_si512(add);
  mix_row<Row64, true>(rows, w, count, out, n, stream, terms);
}

const ColumnKernel columns{"avx512 columns", Isa::avx512, COLUMN_BITS, prepare_columns, run_columns};
const RowKernel rows{"avx512 rows", Isa::avx512, ROW_BITS, MAX_ROWS, true, mix_rows};

}  // namespace

const ColumnKernel* avx512_column_kernel() { return &columns; }
const RowKernel* avx512_row_kernel() { return &rows; }

}  // namespace gladewend::scaler_detail

#endif  // the getters of a build without these kernels are in absent_kernels.cpp
