// The scaler's kernels in plain C++, for every machine, and for footprints too long for the
// vector kernels' 16-bit arithmetic (deep shrinks). The loops with a fixed tap count are left
// for the compiler to vectorise.
#include <algorithm>
#include <climits>
#include <cstdint>

#include "kernels.h"
#include "tap_count.h"

namespace gladewend::scaler_detail {
namespace {

constexpr int NARROW_BITS = 15;  // weight precision while 32-bit sums suffice
constexpr int NARROW_TAPS = 16;  // longest footprint the narrow weights keep within 1/8 level
constexpr int WIDE_BITS = 30;    // weight precision for any footprint, with 64-bit sums

// Narrow columns, ColumnTable::words: per output pixel the first of `window` source pixels,
// then `window` weights (zero beyond its own taps), window being the longest footprint; near
// the row's end the window starts early enough to stay inside it.
bool prepare_padded(const AxisTaps& taps, ColumnTable& table) {
  if (taps.max_count > NARROW_TAPS) return false;
  const int window = taps.max_count;
  table.src_width = taps.src;
  table.dst_width = taps.dst;
  table.window = window;
  table.words.clear();
  for (int i = 0; i < taps.dst; ++i) {
    const auto at = static_cast<std::size_t>(i);
    const int start = std::min(taps.first[at], taps.src - window);
    table.words.push_back(start);
    for (int k = 0; k < window; ++k) {
      const int tap = start + k - taps.first[at];
      table.words.push_back(tap >= 0 && tap < taps.count[at] ? taps.weight[static_cast<std::size_t>(taps.offset[at] + tap)]
                                                             : 0);
    }
  }
  return true;
}

template <int WINDOW>
void run_padded_row(const ColumnTable& table, const std::uint8_t* src, std::uint16_t* out) {
  constexpr int shift = NARROW_BITS - RING_FRACTION;
  const int window = WINDOW > 0 ? WINDOW : table.window;
  const std::int32_t* word = table.words.data();
  for (int i = 0; i < table.dst_width; ++i, out += 4, word += 1 + window) {
    const std::uint8_t* p = src + 4 * static_cast<std::ptrdiff_t>(word[0]);
    std::int32_t s[4] = {1 << (shift - 1), 1 << (shift - 1), 1 << (shift - 1), 1 << (shift - 1)};
    for (int k = 0; k < window; ++k)
      for (int c = 0; c < 4; ++c) s[c] += p[4 * k + c] * word[1 + k];
    for (int c = 0; c < 4; ++c) out[c] = static_cast<std::uint16_t>(s[c] >> shift);
  }
}

void run_padded(const ColumnTable& table, const std::uint8_t* const* src, std::uint16_t* const* out, int rows) {
  const auto run = table.window == 1   ? run_padded_row<1>
                   : table.window == 2 ? run_padded_row<2>
                   : table.window == 3 ? run_padded_row<3>
                   : table.window == 4 ? run_padded_row<4>
                                       : run_padded_row<0>;
  for (int r = 0; r < rows; ++r) run(table, src[r], out[r]);
}

// Wide columns, ColumnTable::words: per output pixel its first source pixel, its tap count,
// then that many weights.
bool prepare_listed(const AxisTaps& taps, ColumnTable& table) {
  table.src_width = taps.src;
  table.dst_width = taps.dst;
  table.words.clear();
  for (int i = 0; i < taps.dst; ++i) {
    const auto at = static_cast<std::size_t>(i);
    table.words.push_back(taps.first[at]);
    table.words.push_back(taps.count[at]);
    const auto* w = taps.weight.data() + taps.offset[at];
    table.words.insert(table.words.end(), w, w + taps.count[at]);
  }
  return true;
}

void run_listed(const ColumnTable& table, const std::uint8_t* const* src, std::uint16_t* const* out, int rows) {
  constexpr int shift = WIDE_BITS - RING_FRACTION;
  constexpr std::int64_t half = std::int64_t{1} << (shift - 1);
  for (int r = 0; r < rows; ++r) {
    const std::int32_t* word = table.words.data();
    std::uint16_t* to = out[r];
    for (int i = 0; i < table.dst_width; ++i, to += 4) {
      const std::uint8_t* p = src[r] + 4 * static_cast<std::ptrdiff_t>(word[0]);
      const int count = word[1];
      const std::int32_t* w = word + 2;
      std::int64_t s[4] = {half, half, half, half};
      for (int k = 0; k < count; ++k, p += 4)
        for (int c = 0; c < 4; ++c) s[c] += static_cast<std::int64_t>(p[c]) * w[k];
      for (int c = 0; c < 4; ++c) to[c] = static_cast<std::uint16_t>(s[c] >> shift);
      word += 2 + count;
    }
  }
}

// Narrow rows: with two rows or more every weight is below 1 << 15, and every ring value too,
// so each product is a 16-by-16-bit one, which compilers vectorise well.
template <int COUNT>
void mix_narrow_n(const std::uint16_t* const* rows, const std::int32_t* weights, std::uint8_t* out,
                  std::ptrdiff_t n) {
  constexpr int shift = NARROW_BITS + RING_FRACTION;
  // Local copies: the byte stores below could otherwise alias the row pointers and weights.
  const std::int16_t* row[COUNT];
  std::int16_t w[COUNT];
  for (int k = 0; k < COUNT; ++k) {
    row[k] = reinterpret_cast<const std::int16_t*>(rows[k]);
    w[k] = static_cast<std::int16_t>(weights[k]);
  }
  for (std::ptrdiff_t i = 0; i < n; ++i) {
    std::int32_t s = 1 << (shift - 1);
    for (int k = 0; k < COUNT; ++k) s += row[k][i] * w[k];
    out[i] = static_cast<std::uint8_t>(std::min(s >> shift, 255));
  }
}

void mix_copy(const std::uint16_t* row, std::uint8_t* out, std::ptrdiff_t n) {
  for (std::ptrdiff_t i = 0; i < n; ++i)
    out[i] = static_cast<std::uint8_t>(std::min((row[i] + (1 << (RING_FRACTION - 1))) >> RING_FRACTION, 255));
}

template <class Sum, int BITS>
void mix_any(const std::uint16_t* const* rows, const std::int32_t* weights, int count, std::uint8_t* out,
             std::ptrdiff_t n) {
  constexpr int shift = BITS + RING_FRACTION;
  constexpr Sum half = Sum{1} << (shift - 1);
  for (std::ptrdiff_t i = 0; i < n; ++i) {
    Sum s = half;
    for (int k = 0; k < count; ++k) s += static_cast<Sum>(rows[k][i]) * weights[k];
    out[i] = static_cast<std::uint8_t>(std::min<Sum>(s >> shift, 255));
  }
}

void mix_narrow(const std::uint16_t* const* rows, const std::int32_t* weights, int count, std::uint8_t* out,
                std::ptrdiff_t n, bool /*stream*/, const WashTerms* /*wash*/) {
  with_tap_count<4>(count, [&](auto k) {
    constexpr int COUNT = decltype(k)::value;
    if constexpr (COUNT == 1)
      mix_copy(rows[0], out, n);
    else if constexpr (COUNT == 0)
      mix_any<std::int32_t, NARROW_BITS>(rows, weights, count, out, n);
    else
      mix_narrow_n<COUNT>(rows, weights, out, n);
  });
}

void mix_wide(const std::uint16_t* const* rows, const std::int32_t* weights, int count, std::uint8_t* out,
              std::ptrdiff_t n, bool /*stream*/, const WashTerms* /*wash*/) {
  mix_any<std::int64_t, WIDE_BITS>(rows, weights, count, out, n);
}

const ColumnKernel narrow_columns{"portable columns", Isa::portable, NARROW_BITS, prepare_padded, run_padded};
const ColumnKernel wide_columns{"portable wide columns", Isa::portable, WIDE_BITS, prepare_listed, run_listed};
// The portable rows leave the wash to the driver, which applies it to each row from the caches.
const RowKernel narrow_rows{"portable rows", Isa::portable, NARROW_BITS, NARROW_TAPS, false, mix_narrow};
const RowKernel wide_rows{"portable wide rows", Isa::portable, WIDE_BITS, INT_MAX, false, mix_wide};

}  // namespace

const ColumnKernel* portable_column_kernel() { return &narrow_columns; }
const ColumnKernel* portable_wide_column_kernel() { return &wide_columns; }
const RowKernel* portable_row_kernel() { return &narrow_rows; }
const RowKernel* portable_wide_row_kernel() { return &wide_rows; }

}  // namespace gladewend::scaler_detail
