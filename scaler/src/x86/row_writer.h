#pragma once
// The one way the row kernels write an output row, whatever their vector width.
//
// Include it where the including kernel's target is in force (between `#pragma GCC
// push_options`, `#pragma GCC target(...)` and `pop_options`, or nothing for SSE2), so that it
// and the kernel's own vector functions inline into each other.
#include <cstddef>
#include <cstdint>

#include "tap_count.h"

namespace gladewend::scaler_detail {

// Writes the n bytes of one output row, Row::kBytes at a time, vector i being kOut(args..., i),
// the output bytes [i, i + kBytes). Row has `store` (unaligned), `stream` (aligned, past the
// caches) and `store_part` (the first `count` bytes of a vector only).
//
// Streamed stores start on a vector boundary, and a wash's channel terms repeat from the first
// byte of each vector: that holds only for a row on the 4-byte grid, so only such rows stream.
// The bytes before the first boundary go out with ordinary stores that stop there: a cache
// line written both ways would be fetched only to be evicted again.
template <class Row, auto kOut, class... Args>
inline __attribute__((always_inline)) void write_row(std::uint8_t* out, std::ptrdiff_t n, bool stream,
                                                     const Args&... args) {
  constexpr std::ptrdiff_t kBytes = Row::kBytes;
  std::ptrdiff_t i = 0;
  if (stream && n >= kBytes && reinterpret_cast<std::uintptr_t>(out) % 4 == 0) {
    i = static_cast<std::ptrdiff_t>((0 - reinterpret_cast<std::uintptr_t>(out)) & (kBytes - 1));
    if (i > 0) Row::store_part(out, i, kOut(args..., 0));
    for (; i + kBytes <= n; i += kBytes) Row::stream(out + i, kOut(args..., i));
  } else {
    for (; i + kBytes <= n; i += kBytes) Row::store(out + i, kOut(args..., i));
  }
  if (i < n) Row::store_part(out + i, n - i, kOut(args..., i));
}

// One output row mixed from `count` ring rows with the weight vectors w (and washed with kWash),
// vector i being Row::out<kCount, kWash>(rows, w, count, wash, i). An ordinary function, not
// forced inline, so that the dispatch below may call it from a lambda.
template <class Row, int kCount, bool kWash, class Weights, class WashLanes>
void mix_row_n(const std::uint16_t* const* rows, const Weights* w, int count, std::uint8_t* out, std::ptrdiff_t n,
               bool stream, const WashLanes& wash) {
  write_row<Row, Row::template out<kCount, kWash>>(out, n, stream, rows, w, count, wash);
}

// The same for any count: unrolled for 1 to 4 rows, a loop beyond.
template <class Row, bool kWash, class Weights, class WashLanes>
void mix_row(const std::uint16_t* const* rows, const Weights* w, int count, std::uint8_t* out, std::ptrdiff_t n,
             bool stream, const WashLanes& wash) {
  with_tap_count<4>(count, [&](auto k) {
    mix_row_n<Row, decltype(k)::value, kWash>(rows, w, count, out, n, stream, wash);
  });
}

}  // namespace gladewend::scaler_detail
