#pragma once
// The scaler's inner loops, one set per instruction set, behind plain function pointers.
//
// The two passes meet in a ring of horizontally resampled rows of unsigned 16-bit values with
// RING_FRACTION bits after the binary point: a source byte b is b << 7 when a column is copied.
#include <cstddef>
#include <cstdint>

#include "tables.h"

namespace gladewend::scaler_detail {

// Ordered: a machine that runs one of these runs every one before it.
enum class Isa : std::uint8_t { portable, sse2, avx2, avx512 };

Isa best_isa();  // on the running machine
const char* isa_name(Isa isa);

inline constexpr int RING_FRACTION = 7;  // bits

// The counted rounding bias, which the kernels that multiply with pmulhuw share. A source byte b
// goes into the high byte of a 16-bit lane, and pmulhuw by an unsigned 15-bit weight w (a whole
// 1.0 fits) gives b · w / 256, a ring value with RING_FRACTION fraction bits, rounded down. Each
// of an output's T such floors loses up to one unit, T/2 on average. With T in the lane's low
// byte, each product gains T · w / 65536 before that rounding, T/2 units over the weights' sum
// (1 << 15), which centres the loss on zero: the result is within T/2 units of the exact mix (at
// most 8 for T ≤ 16, 1/16 of a level), and the same for every position of a constant, so a
// later pass that rounds to nearest lands within 1 of the exact filter and maps a constant to
// itself. One term (T = 1, w = 32768) gives exactly b << 7.
inline constexpr int COLUMN_ROWS = 8;    // the most rows one column pass takes (measured: 8 beat 4)

// A Wash in the form the row kernels apply it: byte b of channel c becomes
// floor((b · keep + add[c]) / 255), which is round((opacity · color[c] + keep · b) / 255); the
// dividend stays below 65536, and for such an x, floor(x / 255) = (x · 0x8081) >> 23.
struct WashTerms {
  std::uint16_t keep;    // 255 − opacity
  std::uint16_t add[4];  // opacity · color[c] + 127
};

struct ColumnKernel {
  const char* name;
  Isa isa;
  int weight_bits;  // the precision `prepare` wants the taps in
  // Lays out `taps` for `run` in `table`; false when this kernel cannot take them.
  bool (*prepare)(const AxisTaps& taps, ColumnTable& table);
  // Resamples `rows` source rows (1 to COLUMN_ROWS) of table.src_width pixels each into
  // table.dst_width · 4 ring values each, src[k] into out[k]; the rows share the table's loads.
  // May write up to the next multiple of 64 values (the ring rows are padded for that).
  void (*run)(const ColumnTable& table, const std::uint8_t* const* src, std::uint16_t* const* out, int rows);
};

struct RowKernel {
  const char* name;
  Isa isa;
  int weight_bits;
  int max_count;  // the most rows it mixes within its error bound
  bool washes;    // whether `run` applies a wash itself, before its bytes leave the registers
  // Mixes `count` ring rows, row k weighted by weights[k], into n output bytes (n a multiple of
  // 4, out[i] being channel i % 4), washed by `wash` unless it is null or the kernel does not
  // wash. Reads may run on to the next multiple of 64 values; writes stop at n. With `stream`,
  // the bytes may go straight to memory past the caches (to be ordered by a store fence once
  // the frame is done).
  void (*run)(const std::uint16_t* const* rows, const std::int32_t* weights, int count, std::uint8_t* out,
              std::ptrdiff_t n, bool stream, const WashTerms* wash);
};

// Rows first, for a large vertical shrink: the source rows of each output row are mixed down
// into one ring row, which alone is then resampled across, so the columns are resampled once per
// output row instead of once per source row. `down` carries the counted rounding bias, and
// `across` rounds to nearest.
struct RowsFirstKernel {
  const char* name;
  const ColumnKernel* columns;  // whose tables `across` runs
  int row_bits;                 // the precision `down` wants the row weights in
  int max_count;                // the most rows `down` mixes
  // Mixes `count` source rows of n bytes each, row k weighted by weights[k], into n ring values.
  // Reads stop at n; writes may run on to the next multiple of 64 values.
  void (*down)(const std::uint8_t* const* rows, const std::int32_t* weights, int count, std::uint16_t* out,
               std::ptrdiff_t n);
  // Resamples one ring row of table.src_width · 4 values into table.dst_width output pixels.
  // Reads may run on to the next multiple of 64 values; writes stop at the last output byte.
  void (*across)(const ColumnTable& table, const std::uint16_t* in, std::uint8_t* out);
};

// Both passes in one, for pixels with a padding byte, a batch of COLUMN_ROWS source rows at a
// time: the batch's color bytes are resampled across group by group into a block of rows small
// enough for L1, and the output rows that the batch completes are mixed from that block at once,
// so no ring of rows goes out to L2 and back.
// Per group, the last `carried` resampled rows of a batch are kept for the output rows that
// reach into the next one.
struct OnePassBatch {
  const std::uint8_t* src[COLUMN_ROWS];  // the batch's rows (the source's last one repeated past its end)
  std::uint16_t* carry;  // per group, `carried` rows of ONE_PASS_LANES values: the rows before the batch
  int carried;
  int outputs;                         // the output rows the batch completes
  const std::int32_t* first;           // per output row: its first row, 0 being the first carried one
  const std::int32_t* count;           // per output row: how many rows it mixes
  const std::int32_t* const* weights;  // per output row: their weights
  std::uint8_t* const* out;            // per output row: where its table.dst_width pixels go
  bool stream;                         // as RowKernel::run
  const WashTerms* wash;               // or null
};

inline constexpr int ONE_PASS_LANES = 32;  // values a group resamples

struct OnePassKernel {
  const char* name;
  Isa isa;
  int column_bits, row_bits;
  int max_count;  // the most rows an output row mixes: the carried rows and one
  // Lays out `taps` in `table`, for pixels whose byte `padding` (0..3) carries no color;
  // false when this kernel cannot take them. Writes 255 into the padding byte.
  bool (*prepare)(const AxisTaps& taps, int padding, ColumnTable& table);
  void (*run)(const ColumnTable& table, const OnePassBatch& batch);
};

// Orders the streamed stores of a frame before the frame is handed on (a no-op where no kernel
// streams).
void end_streamed_stores();

// Fills `taps` for the span resampled to `dst` pixels at the given precision; the span lies
// within its source (0 ≤ off, off + len ≤ den · src) and len and dst are at least 1.
void make_taps(const AxisSpan& span, int dst, int bits, AxisTaps& taps);
// Whether `taps` already hold that filter.
inline bool taps_for(const AxisTaps& taps, const AxisSpan& span, int dst, int bits) {
  return taps.span == span && taps.dst == dst && taps.bits == bits && !taps.first.empty();
}

// Each returns nullptr where its instruction set is not built in.
const ColumnKernel* avx512_column_kernel();
const ColumnKernel* avx2_column_kernel();       // footprints that fit its windows
const ColumnKernel* avx2_pair_column_kernel();  // up to 8 taps
const ColumnKernel* sse2_column_kernel();       // up to 8 taps
const ColumnKernel* portable_column_kernel();       // up to 16 taps
const ColumnKernel* portable_wide_column_kernel();  // any number of taps
const RowKernel* avx512_row_kernel();
const RowKernel* avx2_row_kernel();
const RowKernel* sse2_row_kernel();           // up to 16 rows
const RowKernel* portable_row_kernel();       // up to 16 rows
const RowKernel* portable_wide_row_kernel();  // any number of rows
const RowsFirstKernel* sse2_rows_first_kernel();
const OnePassKernel* avx512_one_pass_kernel();

}  // namespace gladewend::scaler_detail
