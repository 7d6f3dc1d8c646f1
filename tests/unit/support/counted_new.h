#pragma once
// Every C++ allocation of a test program counted, through its own global operator new (SDL's,
// Xlib's and libwayland's C allocations are not). Included by exactly one source file of a test
// program: it defines the operators.
#include <atomic>
#include <cstddef>
#include <cstdlib>
#include <new>

namespace gladewend::testing {

inline std::atomic<long> allocations{0};

inline void* counted_allocate(std::size_t n, std::size_t align) {
  allocations.fetch_add(1, std::memory_order_relaxed);
  n = n == 0 ? 1 : n;
  void* p = align <= alignof(std::max_align_t) ? std::malloc(n) : std::aligned_alloc(align, (n + align - 1) / align * align);
  if (p == nullptr) throw std::bad_alloc();
  return p;
}

}  // namespace gladewend::testing

void* operator new(std::size_t n) { return gladewend::testing::counted_allocate(n, 0); }
void* operator new[](std::size_t n) { return gladewend::testing::counted_allocate(n, 0); }
void* operator new(std::size_t n, std::align_val_t a) {
  return gladewend::testing::counted_allocate(n, static_cast<std::size_t>(a));
}
void* operator new[](std::size_t n, std::align_val_t a) {
  return gladewend::testing::counted_allocate(n, static_cast<std::size_t>(a));
}
void operator delete(void* p) noexcept { std::free(p); }
void operator delete[](void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }
void operator delete[](void* p, std::size_t) noexcept { std::free(p); }
void operator delete(void* p, std::align_val_t) noexcept { std::free(p); }
void operator delete[](void* p, std::align_val_t) noexcept { std::free(p); }
void operator delete(void* p, std::size_t, std::align_val_t) noexcept { std::free(p); }
void operator delete[](void* p, std::size_t, std::align_val_t) noexcept { std::free(p); }
