// The smooth scaler's driver: chooses the kernels, keeps their tables for the current sizes,
// and runs the two passes through a ring of rows.
#include "scaler.h"

#include <algorithm>
#include <cstring>

#include "kernels.h"
#include "plan.h"
#include "scaler_testing.h"
#include "wash.h"

namespace gladewend {
namespace scaler_detail {
namespace {

// Whether this build has the kernels of `isa` (a 32-bit build without -msse2 has no SSE2 ones).
bool built(Isa isa) {
  switch (isa) {
    case Isa::avx512: return avx512_column_kernel() != nullptr;
    case Isa::avx2: return avx2_column_kernel() != nullptr;
    case Isa::sse2: return sse2_column_kernel() != nullptr;
    case Isa::portable: break;
  }
  return true;
}

Isa detect_isa() {
#if defined(__x86_64__) || defined(__i386__)
  __builtin_cpu_init();
  if (__builtin_cpu_supports("avx512f") && __builtin_cpu_supports("avx512bw") &&
      __builtin_cpu_supports("avx512vl") && __builtin_cpu_supports("avx512vbmi"))
    return Isa::avx512;
  if (__builtin_cpu_supports("avx2")) return Isa::avx2;
  if (__builtin_cpu_supports("sse2")) return Isa::sse2;
#endif
  return Isa::portable;
}

constexpr Isa ISAS[] = {Isa::portable, Isa::sse2, Isa::avx2, Isa::avx512};

}  // namespace

Isa best_isa() {
  static const Isa isa = detect_isa();
  return isa;
}

const char* isa_name(Isa isa) {
  switch (isa) {
    case Isa::avx512: return "avx512";
    case Isa::avx2: return "avx2";
    case Isa::sse2: return "sse2";
    case Isa::portable: break;
  }
  return "portable";
}

}  // namespace scaler_detail

using scaler_detail::Isa;

namespace {

// Washes one output row that is already written and still in the caches.
void wash_row(std::uint8_t* row, int width, const Wash& wash) {
  std::uint32_t color;
  std::memcpy(&color, wash.color, 4);
  apply_wash(PixelTarget{row, width, 1, 0}, color, wash.opacity);
}

scaler_detail::WashTerms wash_terms(const Wash& wash) {
  scaler_detail::WashTerms terms{static_cast<std::uint16_t>(255 - wash.opacity), {}};
  for (int c = 0; c < 4; ++c) terms.add[c] = static_cast<std::uint16_t>(wash.opacity * wash.color[c] + 127);
  return terms;
}

}  // namespace

void SmoothScaler::scale(const PixelRect& src, const PixelTarget& dst, const Wash* wash) {
  scale(src, SourceWindow::whole(src), dst, wash);
}

namespace {

bool inside(int den, int off, int len, int side) {
  return den >= 1 && off >= 0 && len >= 1 && std::int64_t{off} + len <= std::int64_t{den} * side;
}

}  // namespace

void SmoothScaler::scale(const PixelRect& src, const SourceWindow& window, const PixelTarget& dst, const Wash* wash) {
  if (src.data == nullptr || dst.data == nullptr || src.width < 1 || src.height < 1 || dst.width < 1 ||
      dst.height < 1)
    return;
  const int den = window.den;
  if (!inside(den, window.x, window.w, src.width) || !inside(den, window.y, window.h, src.height)) return;
  if (wash != nullptr && (wash->opacity < 1 || wash->opacity > 255)) wash = nullptr;
  const scaler_detail::AxisSpan x{src.width, den, window.x, window.w}, y{src.height, den, window.y, window.h};
  const bool whole = x == scaler_detail::AxisSpan::whole(src.width) && y == scaler_detail::AxisSpan::whole(src.height);
  if (whole && src.width == dst.width && src.height == dst.height) {
    for (int y = 0; y < dst.height; ++y) {
      std::uint8_t* row = dst.data + y * dst.stride;
      std::memcpy(row, src.data + y * src.stride, static_cast<std::size_t>(dst.width) * 4);
      if (wash) wash_row(row, dst.width, *wash);
    }
    return;
  }
  const Isa best = scaler_detail::best_isa();
  const Isa isa = pinned_ && static_cast<Isa>(pinned_isa_) < best ? static_cast<Isa>(pinned_isa_) : best;
  if (!plan_) plan_ = std::make_unique<Plan>();
  if (!plan_->fits(x, y, dst.width, dst.height, isa, padding_)) plan_->make(x, y, dst.width, dst.height, isa, padding_);
  plan_->resample(src, dst, wash);
}

SmoothScaler::SmoothScaler() = default;
SmoothScaler::SmoothScaler(SmoothScaler&&) noexcept = default;
SmoothScaler& SmoothScaler::operator=(SmoothScaler&&) noexcept = default;
SmoothScaler::~SmoothScaler() = default;

void SmoothScaler::set_padding(int byte) { padding_ = byte >= 0 && byte <= 3 ? byte : -1; }

template <class Kernel, class... Padding>
bool SmoothScaler::Plan::prepare_columns(const Kernel* kernel, Padding... padding) {
  int key_padding = -1;
  if constexpr (sizeof...(Padding) > 0) key_padding = (padding, ...);
  const ColumnsKey key{x_, dw_, key_padding, kernel};
  if (columns_key_ == key) return true;
  columns_key_ = {};
  if (!kernel->prepare(column_taps_, padding..., columns_)) return false;
  columns_key_ = key;
  return true;
}

bool SmoothScaler::Plan::fits(const scaler_detail::AxisSpan& x, const scaler_detail::AxisSpan& y, int dw, int dh,
                              Isa isa, int padding) const {
  return column_kernel_ != nullptr && x == x_ && y == y_ && dw == dw_ && dh == dh_ && isa == isa_ &&
         padding == padding_;
}

void SmoothScaler::Plan::make(const scaler_detail::AxisSpan& x, const scaler_detail::AxisSpan& y, int dw, int dh,
                              Isa isa, int padding) {
  using namespace scaler_detail;
  x_ = x;
  y_ = y;
  const int sw = x.src, sh = y.src;
  sw_ = sw;
  sh_ = sh;
  dw_ = dw;
  dh_ = dh;
  isa_ = isa;
  padding_ = padding;
  if (plan_one_pass(isa)) return;
  const ColumnKernel* const column_choices[] = {avx512_column_kernel(), avx2_column_kernel(),
                                                avx2_pair_column_kernel(), sse2_column_kernel(),
                                                portable_column_kernel(), portable_wide_column_kernel()};
  for (const ColumnKernel* k : column_choices) {
    if (k == nullptr || k->isa > isa) continue;
    if (!taps_for(column_taps_, x, dw, k->weight_bits)) make_taps(x, dw, k->weight_bits, column_taps_);
    if (prepare_columns(k)) {
      column_kernel_ = k;
      break;
    }
  }
  const RowKernel* const row_choices[] = {avx512_row_kernel(), avx2_row_kernel(), sse2_row_kernel(),
                                          portable_row_kernel(), portable_wide_row_kernel()};
  for (const RowKernel* k : row_choices) {
    if (k == nullptr || k->isa > isa) continue;
    if (!taps_for(row_taps_, y, dh, k->weight_bits)) make_taps(y, dh, k->weight_bits, row_taps_);
    if (row_taps_.max_count <= k->max_count) {
      row_kernel_ = k;
      break;
    }
  }
  constexpr std::ptrdiff_t pad = 64;  // values: the most any kernel reads or writes at once
  rows_first_ = rows_first_kernel(y, dh);
  if (rows_first_ != nullptr) {
    line_.resize(static_cast<std::size_t>((std::ptrdiff_t{sw} * 4 + pad - 1) / pad * pad));
    sources_.resize(static_cast<std::size_t>(row_taps_.max_count));
  } else {
    ring_stride_ = (std::ptrdiff_t{dw} * 4 + pad - 1) / pad * pad;
    ring_.resize(static_cast<std::size_t>(ring_stride_ * (row_taps_.max_count + COLUMN_ROWS - 1)));
    mixed_.resize(static_cast<std::size_t>(row_taps_.max_count));
  }
}

// Needs x_, y_ and sw_ … dh_ set. On false, column_kernel_'s tables may still need laying out.
bool SmoothScaler::Plan::plan_one_pass(Isa isa) {
  using namespace scaler_detail;
  one_pass_ = nullptr;
  // Only pixels with a padding byte: with all four bytes, two passes measured as fast or faster.
  const OnePassKernel* k = avx512_one_pass_kernel();
  if (padding_ < 0 || k == nullptr || k->isa > isa) return false;
  if (!taps_for(row_taps_, y_, dh_, k->row_bits)) make_taps(y_, dh_, k->row_bits, row_taps_);
  if (row_taps_.max_count > k->max_count) return false;
  if (!taps_for(column_taps_, x_, dw_, k->column_bits)) make_taps(x_, dw_, k->column_bits, column_taps_);
  if (!prepare_columns(k, padding_)) return false;
  one_pass_ = k;
  // Both stand for the passes they replace, for callers that only ask whether a plan exists.
  column_kernel_ = avx512_column_kernel();
  row_kernel_ = avx512_row_kernel();
  rows_first_ = nullptr;
  const std::size_t groups = columns_.words.size() / 3;
  carry_.resize(groups * static_cast<std::size_t>(ONE_PASS_LANES * (row_taps_.max_count - 1)));
  const auto outputs = static_cast<std::size_t>(dh_);
  batch_first_.resize(outputs);
  batch_count_.resize(outputs);
  batch_weights_.resize(outputs);
  batch_out_.resize(outputs);
  return true;
}

// Rows first pays where each output row mixes many source rows: the columns, the dearer pass,
// are then resampled for dh rather than sh rows, while the rows are mixed over sw rather than dw
// pixels. Only where a rows-first kernel runs the planned columns' tables and takes the rows.
const scaler_detail::RowsFirstKernel* SmoothScaler::Plan::rows_first_kernel(const scaler_detail::AxisSpan& y,
                                                                            int dh) const {
  using namespace scaler_detail;
  const RowsFirstKernel* k = sse2_rows_first_kernel();
  if (k == nullptr || k->columns != column_kernel_ || k->row_bits != row_taps_.bits ||
      row_taps_.max_count > k->max_count)
    return nullptr;
  // Measured on 2400 × 1350 sources (sse2): rows first wins clearly at a shrink by 1.875 down
  // and is about even at 1.25, where the ring's streamed stores keep the rest.
  constexpr int MIN_SHRINK_PERCENT = 150;
  return std::int64_t{y.len} * 100 >= std::int64_t{dh} * y.den * MIN_SHRINK_PERCENT ? k : nullptr;
}

// Per output row: its source rows mixed into line_, then line_ resampled across into the row.
void SmoothScaler::Plan::resample_rows_first(const PixelRect& src, const PixelTarget& dst, const Wash* wash) {
  for (int y = 0; y < dh_; ++y) {
    const auto at = static_cast<std::size_t>(y);
    const int first = row_taps_.first[at], count = row_taps_.count[at];
    for (int k = 0; k < count; ++k) sources_[static_cast<std::size_t>(k)] = src.data + (first + k) * src.stride;
    rows_first_->down(sources_.data(), row_taps_.weight.data() + row_taps_.offset[at], count, line_.data(),
                      std::ptrdiff_t{sw_} * 4);
    std::uint8_t* row = dst.data + y * dst.stride;
    rows_first_->across(columns_, line_.data(), row);
    if (wash != nullptr) wash_row(row, dw_, *wash);  // from the caches, the row just written
  }
}

namespace {

// A frame this large is written once and read once, later; written through the caches it would
// only push the source rows out of them, which the next frame reads again. (Measured: streaming
// pays for 1920 × 1080 and larger frames and costs for 1280 × 720.)
bool worth_streaming(int width, int height) {
  constexpr std::int64_t STREAM_BYTES = std::int64_t{4} << 20;
  return std::int64_t{width} * height * 4 >= STREAM_BYTES;
}

}  // namespace

// Batch after batch of source rows, each with the output rows it completes.
void SmoothScaler::Plan::resample_one_pass(const PixelRect& src, const PixelTarget& dst, const Wash* wash) {
  using scaler_detail::COLUMN_ROWS;
  scaler_detail::WashTerms terms{};
  if (wash != nullptr) terms = wash_terms(*wash);
  scaler_detail::OnePassBatch batch{};
  batch.carry = carry_.data();
  batch.carried = row_taps_.max_count - 1;
  batch.first = batch_first_.data();
  batch.count = batch_count_.data();
  batch.weights = batch_weights_.data();
  batch.out = batch_out_.data();
  batch.stream = worth_streaming(dw_, dh_);
  batch.wash = wash != nullptr ? &terms : nullptr;
  // From the first output row's first source row (a window may begin further down the source)
  // until every output row is done; the first batch's carried rows are then never read.
  int y = 0;
  for (int top = row_taps_.first[0]; top < sh_ && y < dh_; top += COLUMN_ROWS) {
    for (int k = 0; k < COLUMN_ROWS; ++k) batch.src[k] = src.data + std::min(top + k, sh_ - 1) * src.stride;
    // Outputs go in order; each one's rows start at most `carried` rows above the batch, as the
    // batch before completed every output row whose rows ended above this one.
    int n = 0;
    for (; y < dh_; ++y, ++n) {
      const auto at = static_cast<std::size_t>(y);
      const int first = row_taps_.first[at], count = row_taps_.count[at];
      if (first + count > top + COLUMN_ROWS) break;
      const auto i = static_cast<std::size_t>(n);
      batch_first_[i] = first - top + batch.carried;
      batch_count_[i] = count;
      batch_weights_[i] = row_taps_.weight.data() + row_taps_.offset[at];
      batch_out_[i] = dst.data + y * dst.stride;
    }
    batch.outputs = n;
    one_pass_->run(columns_, batch);
  }
  if (batch.stream) scaler_detail::end_streamed_stores();
}

void SmoothScaler::Plan::resample(const PixelRect& src, const PixelTarget& dst, const Wash* wash) {
  if (one_pass_ != nullptr) return resample_one_pass(src, dst, wash);
  if (rows_first_ != nullptr) return resample_rows_first(src, dst, wash);
  resample_two_passes(src, dst, wash);
}

// Columns into the ring, COLUMN_ROWS source rows at a time, then each output row mixed from it.
void SmoothScaler::Plan::resample_two_passes(const PixelRect& src, const PixelTarget& dst, const Wash* wash) {
  using scaler_detail::COLUMN_ROWS;
  const int ring_rows = row_taps_.max_count + COLUMN_ROWS - 1;
  const std::ptrdiff_t n = std::ptrdiff_t{dw_} * 4;
  const auto ring_row = [&](int source_row) { return ring_.data() + (source_row % ring_rows) * ring_stride_; };
  // A kernel that cannot wash leaves each row to be washed right after it, from the caches.
  const bool wash_after = wash != nullptr && !row_kernel_->washes;
  const bool stream = worth_streaming(dw_, dh_) && !wash_after;
  scaler_detail::WashTerms terms{};
  if (wash != nullptr) terms = wash_terms(*wash);
  // The ring holds the source rows [next − ring_rows, next) once they have been resampled.
  // Rows are resampled COLUMN_ROWS at a time while the source has that many more; the ring's
  // spare rows keep those beyond the current output row's from overwriting rows still in use.
  int next = 0;
  const std::uint8_t* sources[COLUMN_ROWS];
  std::uint16_t* ring_rows_out[COLUMN_ROWS];
  for (int y = 0; y < dh_; ++y) {
    const auto at = static_cast<std::size_t>(y);
    const int first = row_taps_.first[at], count = row_taps_.count[at];
    if (first > next || first < next - ring_rows) next = first;
    while (next < first + count) {
      const int rows = std::min(COLUMN_ROWS, sh_ - next);
      for (int k = 0; k < rows; ++k) {
        sources[k] = src.data + (next + k) * src.stride;
        ring_rows_out[k] = ring_row(next + k);
      }
      column_kernel_->run(columns_, sources, ring_rows_out, rows);
      next += rows;
    }
    for (int k = 0; k < count; ++k) mixed_[static_cast<std::size_t>(k)] = ring_row(first + k);
    std::uint8_t* row = dst.data + y * dst.stride;
    row_kernel_->run(mixed_.data(), row_taps_.weight.data() + row_taps_.offset[at], count, row, n, stream,
                     wash != nullptr ? &terms : nullptr);
    if (wash_after) wash_row(row, dw_, *wash);
  }
  if (stream) scaler_detail::end_streamed_stores();
}

std::vector<std::string> ScalerInstructionSet::available() {
  std::vector<std::string> names;
  for (const Isa isa : scaler_detail::ISAS)
    if (isa <= scaler_detail::best_isa() && scaler_detail::built(isa))
      names.emplace_back(scaler_detail::isa_name(isa));
  return names;
}

bool ScalerInstructionSet::pin(SmoothScaler& scaler, const std::string& name) {
  for (const Isa isa : scaler_detail::ISAS) {
    if (name != scaler_detail::isa_name(isa) || isa > scaler_detail::best_isa() || !scaler_detail::built(isa))
      continue;
    scaler.pinned_ = true;
    scaler.pinned_isa_ = static_cast<std::uint8_t>(isa);
    return true;
  }
  return false;
}

std::string SmoothScaler::Plan::kernels() const {
  if (column_kernel_ == nullptr) return {};
  if (one_pass_ != nullptr) return one_pass_->name;
  if (rows_first_ != nullptr) return rows_first_->name;
  return std::string(column_kernel_->name) + " + " + row_kernel_->name;
}

std::string ScalerInstructionSet::kernels(const SmoothScaler& scaler) {
  return scaler.plan_ ? scaler.plan_->kernels() : std::string{};
}

}  // namespace gladewend
