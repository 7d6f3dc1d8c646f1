// The exact filter of one axis, turned into fixed-point weights that sum to exactly one.
#include <algorithm>
#include <cstdint>

#include "kernels.h"

namespace gladewend::scaler_detail {
namespace {

struct Footprint {
  std::int64_t first;  // source pixel of the first tap
  std::int64_t den;    // the weights are num[k] / den
};

// Appends output i's taps as integer numerators over a common denominator. The span is n units
// of 1/d source pixels from unit o, resampled to m pixels.
// Shrinking (n ≥ m·d): output i covers [o/d + i·n/(m·d), o/d + (i+1)·n/(m·d)) source pixels;
// counted in 1/(m·d) source pixels that is [o·m + i·n, o·m + (i+1)·n), and source pixel j covers
// [j·m·d, (j+1)·m·d). A span of exactly m pixels on the pixel grid is a copy.
// Growing: output i samples position o/d + (i + 0.5)·n/(m·d) − 0.5, in 1/(2·m·d) pixels
// 2·o·m + (2i + 1)·n − m·d, clamped to the source's outermost centres.
Footprint exact_taps(const AxisSpan& span, std::int64_t m, std::int64_t i, std::vector<std::int32_t>& num) {
  const std::int64_t n = span.len, d = span.den, o = span.off, md = m * d;
  if (n == md && o % d == 0) {
    num.push_back(1);
    return {o / d + i, 1};
  }
  if (n >= md) {
    const std::int64_t a = o * m + i * n, b = a + n;
    const std::int64_t j0 = a / md, j1 = (b - 1) / md;
    for (std::int64_t j = j0; j <= j1; ++j)
      num.push_back(static_cast<std::int32_t>(std::min(b, (j + 1) * md) - std::max(a, j * md)));
    return {j0, n};
  }
  const std::int64_t pos = 2 * o * m + (2 * i + 1) * n - md;
  std::int64_t j0 = 0, frac = 0;
  if (pos > 0) {
    j0 = pos / (2 * md);
    frac = pos % (2 * md);
  }
  if (j0 >= span.src - 1) {
    j0 = span.src - 1;
    frac = 0;
  }
  num.push_back(static_cast<std::int32_t>(2 * md - frac));
  if (frac > 0) num.push_back(static_cast<std::int32_t>(frac));
  return {j0, 2 * md};
}

// Rounds num[k] / den to multiples of 1 / one so that they still sum to exactly one: every
// weight is rounded down first, and the units still missing (fewer than count) go to the
// weights that lost the most (largest remainder, the earlier tap on a tie). So each weight is
// within one unit of its exact value.
void quantize(const std::int32_t* num, int count, std::int64_t den, std::int64_t one,
              std::int32_t* out, AxisTaps& scratch) {
  if (count <= 2) {
    // The common footprints, without the general sort. The numerators sum to den, so a single
    // weight is one, and two weights miss at most one unit, which goes to the one that lost
    // more (the first on a tie).
    if (count == 1) {
      out[0] = static_cast<std::int32_t>(one);
      return;
    }
    const std::int64_t a = num[0] * one, b = num[1] * one;
    out[0] = static_cast<std::int32_t>(a / den);
    out[1] = static_cast<std::int32_t>(b / den);
    if (out[0] + out[1] < one) ++out[b % den > a % den ? 1 : 0];
    return;
  }
  auto& rem = scratch.scratch_rem;
  rem.resize(static_cast<std::size_t>(count));
  std::int64_t missing = one;
  for (int k = 0; k < count; ++k) {
    const std::int64_t scaled = num[k] * one;
    out[k] = static_cast<std::int32_t>(scaled / den);
    rem[static_cast<std::size_t>(k)] = scaled % den;
    missing -= out[k];
  }
  auto& order = scratch.scratch_order;
  order.resize(static_cast<std::size_t>(count));
  for (int k = 0; k < count; ++k) order[static_cast<std::size_t>(k)] = k;
  const auto lost_more = [&rem](std::int32_t a, std::int32_t b) {
    const std::int64_t ra = rem[static_cast<std::size_t>(a)], rb = rem[static_cast<std::size_t>(b)];
    return ra != rb ? ra > rb : a < b;
  };
  const auto cut = order.begin() + static_cast<std::ptrdiff_t>(missing);
  std::nth_element(order.begin(), cut, order.end(), lost_more);
  for (auto it = order.begin(); it != cut; ++it) ++out[*it];
}

}  // namespace

void make_taps(const AxisSpan& span, int dst, int bits, AxisTaps& taps) {
  taps.span = span;
  taps.src = span.src;
  taps.dst = dst;
  taps.bits = bits;
  taps.max_count = 0;
  taps.first.clear();
  taps.count.clear();
  taps.offset.clear();
  taps.weight.clear();
  auto& num = taps.scratch_num;
  const std::int64_t one = std::int64_t{1} << bits;
  for (int i = 0; i < dst; ++i) {
    num.clear();
    const Footprint f = exact_taps(span, dst, i, num);
    const int n = static_cast<int>(num.size());
    const auto at = static_cast<std::ptrdiff_t>(taps.weight.size());
    taps.weight.resize(taps.weight.size() + num.size());
    quantize(num.data(), n, f.den, one, taps.weight.data() + at, taps);
    const auto begin = taps.weight.begin() + at;
    // Taps whose weight rounded to zero would only make the kernels read more.
    const auto lead = std::find_if(begin, taps.weight.end(), [](std::int32_t w) { return w != 0; }) - begin;
    while (taps.weight.back() == 0) taps.weight.pop_back();
    taps.weight.erase(begin, begin + lead);
    const int count = static_cast<int>(static_cast<std::ptrdiff_t>(taps.weight.size()) - at);
    taps.first.push_back(static_cast<std::int32_t>(f.first + lead));
    taps.count.push_back(count);
    taps.offset.push_back(static_cast<std::int32_t>(at));
    taps.max_count = std::max(taps.max_count, count);
  }
}

}  // namespace gladewend::scaler_detail
