#pragma once
// A picture reduced for finding its focus: a few tens of thousands of pixels as planes of reals,
// made by averaging whole areas of the decoded pixels. No SDL here.
#include <cstdint>
#include <vector>

#include "pixels.h"

namespace gladewend {

// One channel of a reduced picture, row after row.
struct Plane {
  int w = 0, h = 0;
  std::vector<float> v;

  Plane() = default;
  Plane(int w_, int h_, float fill = 0.0f) : w(w_), h(h_), v(static_cast<std::size_t>(w_) * h_, fill) {}
  float& at(int x, int y) { return v[static_cast<std::size_t>(y) * w + x]; }
  float at(int x, int y) const { return v[static_cast<std::size_t>(y) * w + x]; }
};

// Where the colors lie in a 32-bit pixel read as a native word.
struct ChannelShifts {
  int r, g, b;  // bits
};

// The reduced picture: red, green and blue from 0 to 1.
struct FocusImage {
  Plane r, g, b;
  int w() const { return r.w; }
  int h() const { return r.h; }
  Plane luma() const;
};

// About this many pixels are enough to find where lines meet and what stands out, at any
// shape of picture (a panorama keeps rows enough to see its lines).
inline constexpr int FOCUS_AREA = 192 * 144;

// `px` reduced by area averaging to about `area` pixels, never enlarged.
FocusImage reduce_for_focus(const PixelRect& px, ChannelShifts shifts, int area = FOCUS_AREA);

// A blur close to a Gaussian of `sigma` pixels (three box passes), edges held.
Plane blurred(const Plane& p, double sigma);

}  // namespace gladewend
