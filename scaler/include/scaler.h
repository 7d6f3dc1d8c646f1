#pragma once
// Smooth scaling of a rectangle of 32-bit pixels to an exact output size.
//
// Each axis is resampled on its own, by a filter chosen from that axis's two lengths:
// - shrinking (source longer than output): a box filter. Output pixel i covers the source
//   interval [i·sw/dw, (i+1)·sw/dw), where source pixel j spans [j, j+1); it is the average of
//   the source pixels under it, each weighted by the length of its overlap (so the pixels at
//   both ends count by the fraction covered);
// - growing (source shorter): linear interpolation. Output pixel i samples the source at
//   position (i + 0.5)·sw/dw − 0.5, clamped to [0, sw − 1], where position j is the centre of
//   source pixel j; it mixes the two source pixels around that position by their nearness;
// - equal lengths: a copy.
// Pixel centres sit at half-integers in both images (pixel j spans [j, j+1)), so the edges of
// the two images line up exactly; growing clamps to the outermost source centres, so no pixel
// outside the source rectangle is ever read or mixed in, not even at its borders.
//
// Accuracy: the weights are fixed point, summing exactly to one for every output pixel, and
// each result is rounded to nearest, so a constant rectangle scales to exactly that constant
// and every output byte lies within 1 of the same filter evaluated in real arithmetic.
#include <cstddef>
#include <cstdint>
#include <memory>

#include "pixels.h"
#include "wash.h"

namespace gladewend {

// The part of a source rectangle that becomes the output, on a grid finer than its pixels: from
// (x, y), w × h units, a unit being 1/den of a source pixel. The filters above then run over that
// part exactly as over a rectangle of its own, source pixel j spanning [j·den, (j+1)·den) units
// (so a pixel partly inside counts by the part inside). It lets a reduced copy of an image show
// a crop whose edges fall inside its pixels. Growing still clamps to the source rectangle's
// outermost centres.
struct SourceWindow {
  int den = 1;
  int x = 0, y = 0, w = 0, h = 0;
  // The whole of `src`.
  static SourceWindow whole(const PixelRect& src) { return SourceWindow{1, 0, 0, src.width, src.height}; }
};

class SmoothScaler {
 public:
  // Each of the four bytes of a pixel is resampled on its own, so any 32-bit format works.
  // The source and target must not overlap. An empty source or target (a side below 1, or no
  // data) leaves the target untouched.
  //
  // The filter tables depend only on the four sizes and are kept until the sizes change;
  // the working rows are kept too, so repeated calls with the same sizes allocate nothing.
  // With `wash`, the output is washed (wash.h), rounded exactly as apply_wash rounds, also when
  // the sizes are equal.
  void scale(const PixelRect& src, const PixelTarget& dst, const Wash* wash = nullptr);
  // The same for the part `window` of `src`. A window that is empty or reaches outside `src`
  // (den below 1, a negative origin, an end past den × the side) leaves the target untouched.
  void scale(const PixelRect& src, const SourceWindow& window, const PixelTarget& dst, const Wash* wash = nullptr);

  // Declares byte `byte` (0..3) of every pixel padding that carries no color, as in formats
  // such as XRGB8888; any other value (−1, the default) makes all four bytes channels. The
  // scaler may then skip the padding: the output's padding byte is 255 or the padding scaled.
  void set_padding(int byte);

  SmoothScaler();
  SmoothScaler(SmoothScaler&&) noexcept;
  SmoothScaler& operator=(SmoothScaler&&) noexcept;
  ~SmoothScaler();

 private:
  friend struct ScalerInstructionSet;  // lets tests and benchmarks pin one code path
  class Plan;                           // the kernels and tables for one set of sizes

  bool pinned_ = false;
  std::uint8_t pinned_isa_ = 0;  // when pinned_, the widest instruction set to use
  int padding_ = -1;
  std::unique_ptr<Plan> plan_;  // made by the first scale
};

}  // namespace gladewend
