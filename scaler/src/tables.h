#pragma once
// Storage for the scaler's filter tables and working rows: vectors whose data starts on a
// 64-byte boundary, so whole-vector loads and stores never straddle a cache line.
#include <cstddef>
#include <cstdint>
#include <new>
#include <vector>

namespace gladewend::scaler_detail {

inline constexpr std::size_t VECTOR_ALIGN = 64;  // bytes: the widest vector register

template <class T>
struct AlignedAllocator {
  using value_type = T;
  AlignedAllocator() = default;
  template <class U>
  AlignedAllocator(const AlignedAllocator<U>&) {}
  T* allocate(std::size_t n) {
    return static_cast<T*>(::operator new(n * sizeof(T), std::align_val_t{VECTOR_ALIGN}));
  }
  void deallocate(T* p, std::size_t) { ::operator delete(p, std::align_val_t{VECTOR_ALIGN}); }
  template <class U>
  bool operator==(const AlignedAllocator<U>&) const { return true; }
};

using AlignedBytes = std::vector<std::uint8_t, AlignedAllocator<std::uint8_t>>;
using AlignedWords = std::vector<std::uint16_t, AlignedAllocator<std::uint16_t>>;

// One axis of a SourceWindow over `src` source pixels: the output spans [off, off + len) units
// of 1/den source pixels.
struct AxisSpan {
  int src = 0, den = 1, off = 0, len = 0;
  bool operator==(const AxisSpan&) const = default;
  static AxisSpan whole(int src) { return AxisSpan{src, 1, 0, src}; }
};

// The fixed-point filter of one axis: output i mixes source pixels first[i] ..
// first[i] + count[i] − 1 with the weights weight[offset[i] ...], which sum to exactly
// 1 << bits. Zero weights at either end are trimmed away.
struct AxisTaps {
  AxisSpan span;
  int src = 0, dst = 0, bits = 0;  // src: span.src, the source pixels the taps lie in
  int max_count = 0;
  std::vector<std::int32_t> first, count, offset, weight;
  // Working space of make_taps, kept so that rebuilding for new sizes seldom allocates.
  std::vector<std::int32_t> scratch_num;
  std::vector<std::int64_t> scratch_rem;
  std::vector<std::int32_t> scratch_order;
};

// The horizontal filter in the layout of the kernel that runs it.
struct ColumnTable {
  int src_width = 0, dst_width = 0;
  int window = 0;                  // source pixels one vector load covers, where a kernel needs it
  int padding = -1;                // the padding byte (0..3) a kernel leaves out, or −1
  std::vector<std::int32_t> words;  // per-output or per-group numbers
  AlignedBytes vectors;            // whole vectors of indices and weights
  AlignedBytes packing;            // where a kernel needs them, the permutations that pack its bytes
};

}  // namespace gladewend::scaler_detail
