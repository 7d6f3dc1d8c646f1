// The scaler's kernels in plain C++, for every machine, and for footprints too long for the
// vector kernels' 16-bit arithmetic (deep shrinks).
#include <algorithm>
#include <climits>
#include <cstdint>

#include "scaler_kernels.h"

namespace gladewend::scaler_detail {
namespace {

constexpr int kNarrowBits = 15;  // weight precision while 32-bit sums suffice
constexpr int kNarrowTaps = 16;  // longest footprint the narrow weights keep within 1/8 level
constexpr int kWideBits = 30;    // weight precision for any footprint, with 64-bit sums

// Layout of ColumnTable::words: per output pixel its first source pixel, its tap count, then
// that many weights.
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

template <class Sum, int kBits>
void run_listed_row(const ColumnTable& table, const std::uint8_t* src, std::uint16_t* out) {
  constexpr int shift = kBits - kRingFraction;
  constexpr Sum half = Sum{1} << (shift - 1);
  const std::int32_t* word = table.words.data();
  for (int i = 0; i < table.dst_width; ++i, out += 4) {
    const std::uint8_t* p = src + 4 * static_cast<std::ptrdiff_t>(word[0]);
    const int count = word[1];
    const std::int32_t* w = word + 2;
    Sum s[4] = {half, half, half, half};
    for (int k = 0; k < count; ++k, p += 4)
      for (int c = 0; c < 4; ++c) s[c] += static_cast<Sum>(p[c]) * w[k];
    for (int c = 0; c < 4; ++c) out[c] = static_cast<std::uint16_t>(s[c] >> shift);
    word += 2 + count;
  }
}

template <class Sum, int kBits>
void run_listed(const ColumnTable& table, const std::uint8_t* const* src, std::uint16_t* const* out, int rows) {
  for (int r = 0; r < rows; ++r) run_listed_row<Sum, kBits>(table, src[r], out[r]);
}

template <class Sum, int kBits>
void mix_rows(const std::uint16_t* const* rows, const std::int32_t* weights, int count, std::uint8_t* out,
              std::ptrdiff_t n, bool /*stream*/) {
  constexpr int shift = kBits + kRingFraction;
  constexpr Sum half = Sum{1} << (shift - 1);
  for (std::ptrdiff_t i = 0; i < n; ++i) {
    Sum s = half;
    for (int k = 0; k < count; ++k) s += static_cast<Sum>(rows[k][i]) * weights[k];
    out[i] = static_cast<std::uint8_t>(std::min<Sum>(s >> shift, 255));
  }
}

bool prepare_narrow(const AxisTaps& taps, ColumnTable& table) {
  return taps.max_count <= kNarrowTaps && prepare_listed(taps, table);
}

const ColumnKernel narrow_columns{"portable columns", Isa::portable, kNarrowBits, prepare_narrow,
                                  run_listed<std::int32_t, kNarrowBits>};
const ColumnKernel wide_columns{"portable wide columns", Isa::portable, kWideBits, prepare_listed,
                                run_listed<std::int64_t, kWideBits>};
const RowKernel narrow_rows{"portable rows", Isa::portable, kNarrowBits, kNarrowTaps, mix_rows<std::int32_t, kNarrowBits>};
const RowKernel wide_rows{"portable wide rows", Isa::portable, kWideBits, INT_MAX, mix_rows<std::int64_t, kWideBits>};

}  // namespace

const ColumnKernel* portable_column_kernel() { return &narrow_columns; }
const ColumnKernel* portable_wide_column_kernel() { return &wide_columns; }
const RowKernel* portable_row_kernel() { return &narrow_rows; }
const RowKernel* portable_wide_row_kernel() { return &wide_rows; }

}  // namespace gladewend::scaler_detail
