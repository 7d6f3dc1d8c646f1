#pragma once
// An image's reduced copies, for views much smaller than the image: level k is the image
// box-reduced by two k times, so that a small view reads about as many pixels as it shows
// rather than the whole crop of the image.
//
// A view made from level k through a SourceWindow (scaler.h) is the crop's box filter over the
// level's pixels: each plate pixel still counts by how much of it the output pixel covers, except
// that within the 2^k × 2^k block at each end of an output's footprint, the covered part is
// spread evenly over the block. The footprint's ends thus blur by less than one pixel of the
// level, which the choice of level keeps well under one output pixel; a constant stays exactly
// that constant.
#include <cstddef>
#include <cstdint>
#include <vector>

#include "pixels.h"
#include "scaler.h"

namespace gladewend {

// The box reduction by two: byte c of dst's pixel (x, y) is the rounded mean of byte c of src's
// pixels [2x, 2x + 2) × [2y, 2y + 2), a last odd column or row of src counting twice. Ties round
// up and down alternately, in a checkerboard, so the copy is not brighter on average. `dst` is
// halved(src.width) × halved(src.height); src and dst must not overlap.
void halve(const PixelRect& src, const PixelTarget& dst);
inline int halved(int side) { return (side + 1) / 2; }

// The level a view of a cw × ch crop of an iw × ih image on a w × h output is made from. Level 0
// (the image itself) unless the image is at least twice REDUCE_FROM times the output across and
// down (at the zoom that fits it to the output, the largest crop a ride shows): then the deepest
// level at which the image is still REDUCE_FROM times the output or more. So through a ride, whose
// zoom only narrows the crop, the level stays the same and the kernels shrink by less than twice
// REDUCE_FROM. A crop narrower than the output at that level (a deep zoom) takes a shallower one:
// a copy is never enlarged.
int reduction_level(int iw, int ih, int cw, int ch, int w, int h);

class ReducedCopies {
 public:
  // What a view is scaled from: a rectangle of the image or of one of its copies, and the part
  // of it that is the crop.
  struct Source {
    PixelRect pixels;
    SourceWindow window;
    int level;
  };

  // The source of the view of the crop (cx, cy, cw, ch), which lies inside `image`, on a w × h
  // output. The first view that needs a level makes it (and the levels above it) from `image`;
  // later ones reuse it, allocating nothing, so every call must pass the same image until
  // forget().
  Source source(const PixelRect& image, int cx, int cy, int cw, int ch, int w, int h);
  // Drops the copies, for a new image.
  void forget() { copies_.clear(); }
  int made() const { return static_cast<int>(copies_.size()); }  // levels held

 private:
  struct Copy {
    int width, height;
    std::vector<std::uint8_t> px;  // 4 bytes a pixel, rows packed
    PixelRect rect() const { return PixelRect{px.data(), width, height, std::ptrdiff_t{width} * 4}; }
  };
  std::vector<Copy> copies_;  // copies_[k − 1] is level k
};

}  // namespace gladewend
