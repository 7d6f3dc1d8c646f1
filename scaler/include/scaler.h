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
#include <vector>

#include "tables.h"

namespace gladewend {

// A rectangle of 4-byte pixels in memory: `data` points at its top-left pixel and
// `stride` is the distance in bytes between the starts of two rows, so a rectangle
// inside a larger image is described in place.
struct PixelRect {
  const std::uint8_t* data;
  int width, height;
  std::ptrdiff_t stride;
};

struct PixelTarget {
  std::uint8_t* data;
  int width, height;
  std::ptrdiff_t stride;
};

// A wash of every output byte toward one colour, applied while the output rows are written, so
// that a washed frame costs no second pass: byte b of channel c becomes
// round((alpha · colour[c] + (255 − alpha) · b) / 255), rounded exactly as blend_toward rounds.
struct Wash {
  std::uint8_t colour[4];  // one pixel's bytes in the rectangles' own byte order
  int alpha;               // 0 (no wash) .. 255
};

// The one byte of a 4-byte pixel that none of the channel masks (of the pixel read as a
// native 32-bit value) covers, or −1 where every byte is a channel or more than one is free.
int padding_byte(std::uint32_t channel_masks, bool little_endian);

namespace scaler_detail {
struct ColumnKernel;
struct RowKernel;
struct RowsFirstKernel;
struct OnePassKernel;
enum class Isa : std::uint8_t;
}  // namespace scaler_detail

class SmoothScaler {
 public:
  // Each of the four bytes of a pixel is resampled on its own, so any 32-bit format works.
  // The source and target must not overlap. An empty source or target (a side below 1, or no
  // data) leaves the target untouched.
  //
  // The filter tables depend only on the four sizes and are kept until the sizes change;
  // the working rows are kept too, so repeated calls with the same sizes allocate nothing.
  // With `wash`, the output is washed as described there, also when the sizes are equal.
  void scale(const PixelRect& src, const PixelTarget& dst, const Wash* wash = nullptr);

  // Declares byte `byte` (0..3) of every pixel padding that carries no colour, as in formats
  // such as XRGB8888; any other value (−1, the default) makes all four bytes channels. The
  // scaler may then skip the padding: the output's padding byte is 255 or the padding scaled.
  void set_padding(int byte);

 private:
  friend struct ScalerInstructionSet;  // lets tests and benchmarks pin one code path

  void plan(int sw, int sh, int dw, int dh, scaler_detail::Isa isa);
  const scaler_detail::RowsFirstKernel* rows_first_kernel(int sh, int dh) const;
  void resample(const PixelRect& src, const PixelTarget& dst, const Wash* wash);
  void resample_rows_first(const PixelRect& src, const PixelTarget& dst, const Wash* wash);
  bool plan_one_pass(scaler_detail::Isa isa);
  void resample_one_pass(const PixelRect& src, const PixelTarget& dst, const Wash* wash);

  bool pinned_ = false;
  scaler_detail::Isa pinned_isa_{};  // when pinned_, the widest instruction set to use

  int padding_ = -1;

  // Everything below depends only on the four sizes, the padding and the instruction set it
  // was made for.
  int sw_ = 0, sh_ = 0, dw_ = 0, dh_ = 0;
  int planned_padding_ = -1;
  scaler_detail::Isa planned_isa_{};
  const scaler_detail::ColumnKernel* column_kernel_ = nullptr;
  const scaler_detail::RowKernel* row_kernel_ = nullptr;
  scaler_detail::AxisTaps column_taps_, row_taps_;  // row_taps_ in row_kernel_'s precision
  scaler_detail::ColumnTable columns_;
  // The horizontally resampled source rows that the output rows mix: a ring of
  // row_taps_.max_count + kColumnRows − 1 rows, each `ring_stride_` values long.
  scaler_detail::AlignedWords ring_;
  std::ptrdiff_t ring_stride_ = 0;
  std::vector<const std::uint16_t*> mixed_;  // the ring rows of one output row
  // Set where the rows go first (with columns_ in its column kernel's layout and row_taps_ in
  // its precision): then line_ holds the one ring row of sw_ · 4 values it mixes, from the
  // source rows in sources_.
  const scaler_detail::RowsFirstKernel* rows_first_ = nullptr;
  scaler_detail::AlignedWords line_;
  std::vector<const std::uint8_t*> sources_;
  // Set where both passes run as one (with columns_ in its layout and row_taps_ in its
  // precision): then carry_ holds the resampled rows that one batch passes to the next, and the
  // batch_ vectors, sized for every output row, describe the output rows of one batch.
  const scaler_detail::OnePassKernel* one_pass_ = nullptr;
  scaler_detail::AlignedWords carry_;
  std::vector<std::int32_t> batch_first_, batch_count_;
  std::vector<const std::int32_t*> batch_weights_;
  std::vector<std::uint8_t*> batch_out_;
};

}  // namespace gladewend
