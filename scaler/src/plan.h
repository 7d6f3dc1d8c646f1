#pragma once
// A scaler's plan: the kernels chosen for one set of sizes, padding and instruction set, their
// tables, and the working rows they pass through. Kept between frames, so that steady frames
// allocate nothing.
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "kernels.h"
#include "scaler.h"
#include "tables.h"

namespace gladewend {

class SmoothScaler::Plan {
 public:
  bool fits(const scaler_detail::AxisSpan& x, const scaler_detail::AxisSpan& y, int dw, int dh,
            scaler_detail::Isa isa, int padding) const;
  void make(const scaler_detail::AxisSpan& x, const scaler_detail::AxisSpan& y, int dw, int dh,
            scaler_detail::Isa isa, int padding);
  void resample(const PixelRect& src, const PixelTarget& dst, const Wash* wash);
  std::string kernels() const;  // as ScalerInstructionSet::kernels

 private:
  const scaler_detail::RowsFirstKernel* rows_first_kernel(const scaler_detail::AxisSpan& y, int dh) const;
  bool plan_one_pass(scaler_detail::Isa isa);
  // Lays out columns_ for `kernel` (a ColumnKernel or OnePassKernel) unless it already holds
  // that layout: a new crop height alone leaves the columns as they were.
  template <class Kernel, class... Padding>
  bool prepare_columns(const Kernel* kernel, Padding... padding);
  void resample_two_passes(const PixelRect& src, const PixelTarget& dst, const Wash* wash);
  void resample_rows_first(const PixelRect& src, const PixelTarget& dst, const Wash* wash);
  void resample_one_pass(const PixelRect& src, const PixelTarget& dst, const Wash* wash);

  scaler_detail::AxisSpan x_, y_;  // the source window, across and down
  int sw_ = 0, sh_ = 0, dw_ = 0, dh_ = 0;  // sw_, sh_: the source rectangle's pixels
  int padding_ = -1;
  scaler_detail::Isa isa_{};
  const scaler_detail::ColumnKernel* column_kernel_ = nullptr;
  const scaler_detail::RowKernel* row_kernel_ = nullptr;
  scaler_detail::AxisTaps column_taps_, row_taps_;  // row_taps_ in row_kernel_'s precision
  scaler_detail::ColumnTable columns_;
  struct ColumnsKey {
    scaler_detail::AxisSpan x;
    int dw = 0, padding = -1;
    const void* kernel = nullptr;  // none: columns_ holds no finished layout
    bool operator==(const ColumnsKey&) const = default;
  };
  ColumnsKey columns_key_;  // what columns_ was laid out for
  // The horizontally resampled source rows that the output rows mix: a ring of
  // row_taps_.max_count + COLUMN_ROWS − 1 rows, each `ring_stride_` values long.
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
