#pragma once
// The one way the row kernels write an output row, whatever their vector width.
//
// Include it where the including kernel's target is in force (between `#pragma GCC
// push_options`, `#pragma GCC target(...)` and `pop_options`, or nothing for SSE2), so that it
// and the kernel's own vector functions inline into each other.
#include <cstddef>
#include <cstdint>

namespace gladewend::scaler_detail {

// Writes the n bytes of one output row, Store::kBytes at a time, vector i being
// kOut(args..., i), the output bytes [i, i + kBytes). Store has `store` (unaligned), `stream`
// (aligned, past the caches) and `store_part` (the first `count` bytes of a vector only).
//
// Streamed stores start on a vector boundary, and a wash's channel terms repeat from the first
// byte of each vector: that holds only for a row on the 4-byte grid, so only such rows stream.
// The bytes before the first boundary go out with ordinary stores that stop there: a cache
// line written both ways would be fetched only to be evicted again.
template <class Store, auto kOut, class... Args>
inline __attribute__((always_inline)) void write_row(std::uint8_t* out, std::ptrdiff_t n, bool stream,
                                                     const Args&... args) {
  constexpr std::ptrdiff_t kBytes = Store::kBytes;
  std::ptrdiff_t i = 0;
  if (stream && n >= kBytes && reinterpret_cast<std::uintptr_t>(out) % 4 == 0) {
    i = static_cast<std::ptrdiff_t>((0 - reinterpret_cast<std::uintptr_t>(out)) & (kBytes - 1));
    if (i > 0) Store::store_part(out, i, kOut(args..., 0));
    for (; i + kBytes <= n; i += kBytes) Store::stream(out + i, kOut(args..., i));
  } else {
    for (; i + kBytes <= n; i += kBytes) Store::store(out + i, kOut(args..., i));
  }
  if (i < n) Store::store_part(out + i, n - i, kOut(args..., i));
}

}  // namespace gladewend::scaler_detail
