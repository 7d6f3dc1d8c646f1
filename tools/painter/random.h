#pragma once
// Integer randomness of our own, so the painting depends on the seed alone and never on the
// standard library's distributions, which differ between implementations.
#include <cstdint>

namespace painter {

// SplitMix64 finaliser: a bijective 64-bit mix with good avalanche.
constexpr uint64_t mix64(uint64_t z) {
  z += 0x9E3779B97F4A7C15ull;
  z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
  z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
  return z ^ (z >> 31);
}

constexpr uint64_t hash2(uint64_t seed, int64_t a, int64_t b) {
  return mix64(seed ^ mix64(static_cast<uint64_t>(a) * 0xD6E8FEB86659FD93ull ^
                            mix64(static_cast<uint64_t>(b) + 0x632BE59BD9B4E019ull)));
}

// Uniform in [0, 1) from the top 53 bits.
constexpr double unit_from(uint64_t bits) { return static_cast<double>(bits >> 11) * 0x1.0p-53; }

class Rng {
 public:
  explicit Rng(uint64_t seed) : state_(mix64(seed)) {}
  uint64_t next() {
    state_ += 0x9E3779B97F4A7C15ull;
    return mix64(state_);
  }
  double unit() { return unit_from(next()); }
  double range(double lo, double hi) { return lo + (hi - lo) * unit(); }
  // Uniform integer in [0, n); n > 0. The modulo bias is below 2^-32 for the sizes used here.
  uint64_t below(uint64_t n) { return next() % n; }

 private:
  uint64_t state_;
};

}  // namespace painter
