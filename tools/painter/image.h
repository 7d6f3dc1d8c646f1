#pragma once
// Pixel grids. Colors are display (sRGB-encoded) values in [0, 1], kept as floats while painting.
#include <cstddef>
#include <cstdint>
#include <vector>

namespace painter {

struct Rgb {
  float r = 0, g = 0, b = 0;
};

inline Rgb operator+(Rgb a, Rgb b) { return {a.r + b.r, a.g + b.g, a.b + b.b}; }
inline Rgb operator-(Rgb a, Rgb b) { return {a.r - b.r, a.g - b.g, a.b - b.b}; }
inline Rgb operator*(Rgb a, double k) {
  const float f = static_cast<float>(k);
  return {a.r * f, a.g * f, a.b * f};
}
inline Rgb operator*(Rgb a, Rgb b) { return {a.r * b.r, a.g * b.g, a.b * b.b}; }
inline Rgb mix(Rgb a, Rgb b, double t) { return a + (b - a) * t; }
inline float luma(Rgb c) { return 0.299f * c.r + 0.587f * c.g + 0.114f * c.b; }
inline float dist2(Rgb a, Rgb b) {
  const Rgb d = a - b;
  return d.r * d.r + d.g * d.g + d.b * d.b;
}
// 8-bit literal color, as painters' palettes are usually written down.
constexpr Rgb rgb8(int r, int g, int b) { return {r / 255.0f, g / 255.0f, b / 255.0f}; }

template <class T>
struct Grid {
  int w = 0, h = 0;
  std::vector<T> v;
  Grid() = default;
  Grid(int width, int height, T fill = T{})
      : w(width), h(height), v(static_cast<std::size_t>(width) * height, fill) {}
  T& at(int x, int y) { return v[static_cast<std::size_t>(y) * w + x]; }
  const T& at(int x, int y) const { return v[static_cast<std::size_t>(y) * w + x]; }
  bool inside(int x, int y) const { return x >= 0 && y >= 0 && x < w && y < h; }
};

// The finished picture: 8-bit RGB, rows top to bottom, no padding.
struct Picture {
  int w = 0, h = 0;
  std::vector<uint8_t> rgb;
};

}  // namespace painter
