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

// Writes the n bytes of one output row, Row::BYTES at a time, vector i being OUT(args..., i),
// the output bytes [i, i + BYTES). Row has `store` (unaligned), `stream` (aligned, past the
// caches) and `store_part` (the first `count` bytes of a vector only).
//
// Streamed stores start on a vector boundary, and a wash's channel terms repeat from the first
// byte of each vector: that holds only for a row on the 4-byte grid, so only such rows stream.
// The bytes before the first boundary go out with ordinary stores that stop there: a cache
// line written both ways would be fetched only to be evicted again.
template <class Row, auto OUT, class... Args>
inline __attribute__((always_inline)) void write_row(std::uint8_t* out, std::ptrdiff_t n, bool stream,
                                                     const Args&... args) {
  constexpr std::ptrdiff_t BYTES = Row::BYTES;
  std::ptrdiff_t i = 0;
  if (stream && n >= BYTES && reinterpret_cast<std::uintptr_t>(out) % 4 == 0) {
    i = static_cast<std::ptrdiff_t>((0 - reinterpret_cast<std::uintptr_t>(out)) & (BYTES - 1));
    if (i > 0) Row::store_part(out, i, OUT(args..., 0));
    for (; i + BYTES <= n; i += BYTES) Row::stream(out + i, OUT(args..., i));
  } else {
    for (; i + BYTES <= n; i += BYTES) Row::store(out + i, OUT(args..., i));
  }
  if (i < n) Row::store_part(out + i, n - i, OUT(args..., i));
}

// One output row mixed from `count` ring rows with the weight vectors w (and washed with WASH),
// vector i being Row::out<COUNT, WASH>(rows, w, count, wash, i). An ordinary function, not
// forced inline, so that the dispatch below may call it from a lambda.
template <class Row, int COUNT, bool WASH, class Weights, class WashLanes>
void mix_row_n(const std::uint16_t* const* rows, const Weights* w, int count, std::uint8_t* out, std::ptrdiff_t n,
               bool stream, const WashLanes& wash) {
  write_row<Row, Row::template out<COUNT, WASH>>(out, n, stream, rows, w, count, wash);
}

// The same for any count: unrolled for 1 to 4 rows, a loop beyond.
template <class Row, bool WASH, class Weights, class WashLanes>
void mix_row(const std::uint16_t* const* rows, const Weights* w, int count, std::uint8_t* out, std::ptrdiff_t n,
             bool stream, const WashLanes& wash) {
  with_tap_count<4>(count, [&](auto k) {
    mix_row_n<Row, decltype(k)::value, WASH>(rows, w, count, out, n, stream, wash);
  });
}

}  // namespace gladewend::scaler_detail
