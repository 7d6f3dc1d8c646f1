#pragma once
// Smooth lattice noise built on the integer hash, so it is the same on every run.
#include <cstdint>

namespace painter {

// Gradient noise, roughly in [-1, 1], period-free.
double noise2(uint64_t seed, double x, double y);
// Fractal sum of `octaves` noise2 layers, each twice the frequency and `gain` the amplitude;
// normalised to roughly [-1, 1].
double fbm(uint64_t seed, double x, double y, int octaves, double gain = 0.5);

// Cellular noise: distance to the nearest feature point (F1, in cell units) and that cell's hash.
struct Cell {
  double f1;
  double f2;
  uint64_t id;
};
Cell worley(uint64_t seed, double x, double y);

}  // namespace painter
