#pragma once
// Pictures painted for the focus tests, with the place that should be found in each known:
// roads and rails that vanish at a chosen point, a subject on a blurred ground, a cabin under a
// flat sky, a flat color, noise. 32-bit pixels with red, green and blue at chosen shifts.
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <random>
#include <vector>

#include "focus_image.h"

namespace gladewend::test {

struct Rgb {
  double r, g, b;  // 0 to 1
};

class Painting {
 public:
  Painting(int w, int h, ChannelShifts shifts = {16, 8, 0}) : w_(w), h_(h), shifts_(shifts), px_(static_cast<std::size_t>(w) * h) {}
  int w() const { return w_; }
  int h() const { return h_; }
  void set(int x, int y, Rgb c) {
    auto q = [](double v) { return static_cast<std::uint32_t>(std::clamp(v, 0.0, 1.0) * 255.0 + 0.5); };
    px_[static_cast<std::size_t>(y) * w_ + x] = q(c.r) << shifts_.r | q(c.g) << shifts_.g | q(c.b) << shifts_.b;
  }
  PixelRect rect() const {
    return PixelRect{reinterpret_cast<const std::uint8_t*>(px_.data()), w_, h_, static_cast<std::ptrdiff_t>(w_) * 4};
  }
  ChannelShifts shifts() const { return shifts_; }

 private:
  int w_, h_;
  ChannelShifts shifts_;
  std::vector<std::uint32_t> px_;
};

inline Rgb mix(Rgb a, Rgb b, double t) { return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t}; }
inline Rgb jitter(Rgb c, std::mt19937& gen, double amount) {
  std::uniform_real_distribution<double> d(-amount, amount);
  const double j = d(gen);
  return {c.r + j + d(gen) * 0.3, c.g + j + d(gen) * 0.3, c.b + j + d(gen) * 0.3};
}

// A road across grassland, vanishing at (vx, vy), with a dashed middle line and trunks standing
// on both sides; `rails` lays two rails with sleepers on gravel instead.
inline Painting road(int w, int h, double vx, double vy, bool rails = false, ChannelShifts shifts = {16, 8, 0}) {
  Painting p(w, h, shifts);
  std::mt19937 gen(7);
  const double X = vx * w, Y = vy * h;
  const double half = 0.32 * w;  // the road's half-width at the bottom edge
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) {
      if (y < Y) {
        p.set(x, y, mix(Rgb{0.55, 0.7, 0.92}, Rgb{0.85, 0.88, 0.9}, y / Y));
        continue;
      }
      const double depth = (y - Y) / (h - Y);  // 0 at the horizon, 1 at the bottom
      const double u = depth > 0 ? (x - X) / (half * depth) : 1e9;  // −1 to 1 across the road
      Rgb c = jitter(Rgb{0.3, 0.5, 0.2}, gen, 0.08);
      if (std::abs(u) < 1) {
        c = jitter(rails ? Rgb{0.5, 0.48, 0.45} : Rgb{0.58, 0.52, 0.42}, gen, 0.04);
        if (rails) {
          const double sleeper = std::fmod(6.0 / std::max(depth, 1e-3), 1.0);
          if (std::abs(u) < 0.75 && sleeper < 0.35) c = Rgb{0.35, 0.25, 0.18};
          if (std::abs(std::abs(u) - 0.5) < 0.05) c = Rgb{0.8, 0.8, 0.82};
        } else if (std::abs(u) < 0.03 && std::fmod(5.0 / std::max(depth, 1e-3), 1.0) < 0.5) {
          c = Rgb{0.95, 0.95, 0.9};
        }
      }
      p.set(x, y, c);
    }
  // Trunks, upright, on both sides near the frame's edges, but not in front of the point.
  for (int k = 0; k < 6; ++k) {
    const double at = k < 3 ? 0.04 + 0.05 * k : 0.82 + 0.05 * (k - 3);
    if (std::abs(at - vx) < 0.1) continue;
    const int cx = static_cast<int>(at * w);
    for (int y = 0; y < static_cast<int>(h * 0.85); ++y)
      for (int x = cx; x < std::min(w, cx + w / 60 + 1); ++x) p.set(x, y, jitter(Rgb{0.25, 0.18, 0.12}, gen, 0.03));
  }
  return p;
}

// A smooth ground of slow color waves, as a wide aperture blurs it, and one sharp, speckled,
// orange subject centred at (sx, sy).
inline Painting subject_on_blur(int w, int h, double sx, double sy) {
  Painting p(w, h);
  std::mt19937 gen(11);
  const double rx = 0.07 * w, ry = 0.09 * h;
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) {
      const double u = static_cast<double>(x) / w, v = static_cast<double>(y) / h;
      const double wave = 0.5 + 0.25 * std::sin(5.1 * u + 1.3) * std::cos(3.7 * v + 0.4) + 0.1 * std::sin(9 * v);
      Rgb c = mix(Rgb{0.25, 0.4, 0.18}, Rgb{0.5, 0.6, 0.3}, wave);
      const double e = (x - sx * w) * (x - sx * w) / (rx * rx) + (y - sy * h) * (y - sy * h) / (ry * ry);
      if (e < 1) c = jitter(((x / 3 + y / 3) % 5 == 0) ? Rgb{0.15, 0.1, 0.05} : Rgb{0.9, 0.5, 0.1}, gen, 0.15);
      p.set(x, y, c);
    }
  return p;
}

// A flat sky over the upper `sky` share, textured grass below, and a cabin centred at (cx, cy).
inline Painting cabin(int w, int h, double sky, double cx, double cy) {
  Painting p(w, h);
  std::mt19937 gen(5);
  const double bw = 0.12 * w, bh = 0.1 * h;
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) {
      Rgb c = y < sky * h ? mix(Rgb{0.45, 0.65, 0.95}, Rgb{0.7, 0.8, 0.95}, y / (sky * h))
                          : jitter(Rgb{0.35, 0.55, 0.25}, gen, 0.1);
      const double dx = x - cx * w, dy = y - cy * h;
      if (std::abs(dx) < bw / 2 && dy > -bh / 2 && dy < bh / 2) {
        c = jitter(Rgb{0.55, 0.3, 0.15}, gen, 0.04);
        if (std::abs(dx) < bw / 10 && dy > 0) c = Rgb{0.1, 0.08, 0.05};  // the door
      } else if (dy <= -bh / 2 && dy > -bh / 2 - 0.06 * h && std::abs(dx) < (bw / 2 + 4) * (1 + (dy + bh / 2) / (0.06 * h))) {
        c = Rgb{0.3, 0.1, 0.08};  // the roof
      }
      p.set(x, y, c);
    }
  return p;
}

inline Painting flat(int w, int h, Rgb c) {
  Painting p(w, h);
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) p.set(x, y, c);
  return p;
}

inline Painting noise(int w, int h, unsigned seed) {
  Painting p(w, h);
  std::mt19937 gen(seed);
  std::uniform_real_distribution<double> d(0, 1);
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) p.set(x, y, Rgb{d(gen), d(gen), d(gen)});
  return p;
}

}  // namespace gladewend::test
