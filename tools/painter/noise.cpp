/*
 * Turns a seed and a point into repeatable noise. Lattice corners are hashed with the seed, and
 * the hash picks a gradient for noise2 or a feature point for worley; fbm layers noise2 at rising
 * frequency. Nothing is kept between calls, so equal arguments give equal results.
 */
#include "noise.h"

#include <cmath>

#include "random.h"

namespace painter {
namespace {

// The first and second derivatives vanish at 0 and 1, so neighbouring cells join smoothly.
double fade(double t) { return t * t * t * (t * (t * 6.0 - 15.0) + 10.0); }

// One cheap mix per lattice point; the noise needs no more than that.
uint64_t lattice(uint64_t seed, int64_t ix, int64_t iy) {
  return mix64(seed + static_cast<uint64_t>(ix) * 0xD6E8FEB86659FD93ull +
               static_cast<uint64_t>(iy) * 0x9FB21C651E98DF25ull);
}

// Dot product of one of 16 unit gradients, chosen by the lattice hash, with (dx, dy).
double grad(uint64_t seed, int64_t ix, int64_t iy, double dx, double dy) {
  static constexpr double COS[16] = {1,      0.9239,  0.7071,  0.3827,  0,       -0.3827,
                                      -0.7071, -0.9239, -1,      -0.9239, -0.7071, -0.3827,
                                      0,       0.3827,  0.7071,  0.9239};
  const unsigned i = static_cast<unsigned>(lattice(seed, ix, iy) >> 60);
  // Sine is cosine a quarter turn back, or twelve entries on modulo 16: i = 4 reads COS[0], giving
  // the direction (0, 1).
  return COS[i] * dx + COS[(i + 12) & 15] * dy;
}

}  // namespace

double noise2(uint64_t seed, double x, double y) {
  // Floor rather than truncation keeps cells aligned below zero: x = -0.25 falls in cell -1 with
  // dx = 0.75.
  const double fx = std::floor(x), fy = std::floor(y);
  const auto ix = static_cast<int64_t>(fx), iy = static_cast<int64_t>(fy);
  const double dx = x - fx, dy = y - fy;
  const double u = fade(dx), v = fade(dy);
  const double n00 = grad(seed, ix, iy, dx, dy);
  const double n10 = grad(seed, ix + 1, iy, dx - 1, dy);
  const double n01 = grad(seed, ix, iy + 1, dx, dy - 1);
  const double n11 = grad(seed, ix + 1, iy + 1, dx - 1, dy - 1);
  const double a = n00 + (n10 - n00) * u;
  const double b = n01 + (n11 - n01) * u;
  return 1.41 * (a + (b - a) * v);  // 1.41 stretches the gradient noise's ~±0.7 to ~±1
}

double fbm(uint64_t seed, double x, double y, int octaves, double gain) {
  double sum = 0, amp = 1, norm = 0;
  for (int i = 0; i < octaves; ++i) {
    sum += amp * noise2(seed + static_cast<uint64_t>(i) * 7919, x, y);
    norm += amp;
    amp *= gain;
    // Rotate a little between octaves so lattice axes do not line up.
    const double nx = 1.6 * x + 1.2 * y, ny = -1.2 * x + 1.6 * y;
    // The step doubles the frequency, as 1.6² + 1.2² = 2²; the offsets keep the origin from being
    // a lattice point in every octave.
    x = nx + 17.3;
    y = ny + 5.1;
  }
  // Three octaves at gain 0.5 divide by 1.75; `octaves` must be at least 1.
  return sum / norm;
}

Cell worley(uint64_t seed, double x, double y) {
  const double fx = std::floor(x), fy = std::floor(y);
  const auto ix = static_cast<int64_t>(fx), iy = static_cast<int64_t>(fy);
  Cell best{1e9, 1e9, 0};
  // A neighbouring cell's point can be nearer than this cell's own, so the 3 × 3 block is
  // searched. Distances stay squared until the end.
  for (int oy = -1; oy <= 1; ++oy) {
    for (int ox = -1; ox <= 1; ++ox) {
      const uint64_t h = lattice(seed, ix + ox, iy + oy);
      const double px = fx + ox + unit_from(h);
      const double py = fy + oy + unit_from(h << 26);
      const double d = (px - x) * (px - x) + (py - y) * (py - y);
      if (d < best.f1) {
        // The old nearest becomes second before it is overwritten.
        best.f2 = best.f1;
        best.f1 = d;
        best.id = h;
      } else if (d < best.f2) {
        best.f2 = d;
      }
    }
  }
  best.f1 = std::sqrt(best.f1);
  best.f2 = std::sqrt(best.f2);
  return best;
}

}  // namespace painter
