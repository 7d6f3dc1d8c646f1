// The scaler's one-pass kernel for processors with AVX-512 (BW, VL and VBMI), for pixels with a
// padding byte: the three color bytes of a batch of rows resampled across, then the output rows
// they complete, a run of groups at a time.
#include "kernels.h"

#if defined(__x86_64__) || defined(__i386__)
#include "x86/avx512.h"

namespace gladewend::scaler_detail {
namespace {

using namespace avx512;

constexpr int MAX_CARRIED = 7;  // rows: output rows of up to 8 source rows, shrinks of up to 7×

// A step is the run of groups whose values pack into whole 64-byte vectors of pixels: three
// groups of 32 values, 32 pixels of three color bytes, two vectors of output.
constexpr int STEP_GROUPS = 3;
constexpr int STEP_VALUES = STEP_GROUPS * LANES;
constexpr int STEP_BYTES = STEP_VALUES / 3 * 4;

// The color bytes of a pixel with `padding` as its padding byte, in order.
void color_bytes(int padding, std::uint8_t* bytes) {
  for (int b = 0, c = 0; b < 4; ++b)
    if (b != padding) bytes[c++] = static_cast<std::uint8_t>(b);
}

// The byte permutations that place the low bytes of the values of a step's three vectors (96
// values, 32 pixels) at their pixels' color bytes, the first 16 pixels from vectors 0 and 1,
// the next from vectors 1 and 2. Their padding bytes hold 255, the value the output's padding
// takes: the permutation keeps its index bytes where it picks nothing.
void make_packing(int padding, ColumnTable& table) {
  std::uint8_t bytes[3];
  color_bytes(padding, bytes);
  table.packing.assign(2 * VECTOR, 0xFF);
  for (int half = 0; half < 2; ++half)
    for (int p = 0; p < 16; ++p)
      for (int c = 0; c < 3; ++c)
        table.packing[VECTOR * half + 4 * p + bytes[c]] = static_cast<std::uint8_t>(2 * (3 * p + c + 16 * half));
}

bool prepare(const AxisTaps& taps, int padding, ColumnTable& table) {
  if (padding < 0 || padding > 3) return false;
  std::uint8_t bytes[3];
  color_bytes(padding, bytes);
  if (!prepare_groups(taps, bytes, 3, STEP_GROUPS, table)) return false;
  table.padding = padding;
  make_packing(padding, table);
  return true;
}

// The wash's terms for each vector of a step: lane l of vector h holds value LANES · h + l,
// color byte (LANES · h + l) mod 3.
struct StepWash {
  __m512i keep, add[STEP_GROUPS];
  GW_AVX512_INLINE void set(const WashTerms& wash, int padding) {
    std::uint8_t bytes[3];
    color_bytes(padding, bytes);
    keep = _mm512_set1_epi16(static_cast<std::int16_t>(wash.keep));
    for (int h = 0; h < STEP_GROUPS; ++h) {
      alignas(64) std::uint16_t lanes[LANES];
      for (int l = 0; l < LANES; ++l) lanes[l] = wash.add[bytes[(LANES * h + l) % 3]];
      add[h] = _mm512_load_si512(lanes);
    }
  }
};

// The low bytes of an output row's block rows mixed, as bytes in 16-bit lanes.
template <int COUNT>
GW_AVX512_INLINE __m512i mix_group(const std::uint16_t* first, const std::int32_t* weights, int count) {
  constexpr int stride = STEP_VALUES;
  const int n = COUNT > 0 ? COUNT : count;
  if (n == 1) return to_bytes(_mm512_load_si512(first));
  __m512i s = _mm512_mulhrs_epi16(_mm512_load_si512(first), _mm512_set1_epi16(static_cast<std::int16_t>(weights[0])));
  for (int k = 1; k < n; ++k)
    s = _mm512_add_epi16(s, _mm512_mulhrs_epi16(_mm512_load_si512(first + stride * k),
                                                _mm512_set1_epi16(static_cast<std::int16_t>(weights[k]))));
  return to_bytes(s);
}

// The byte permutations of a step's output, loaded once a batch.
struct Packing {
  __mmask64 color;  // the bytes that carry color
  __m512i first_half, second_half;
};

GW_AVX512_INLINE Packing load_packing(const ColumnTable& table) {
  const __mmask64 padding = __mmask64{0x1111111111111111ull} << table.padding;
  return {static_cast<__mmask64>(~padding), _mm512_load_si512(table.packing.data()),
          _mm512_load_si512(table.packing.data() + VECTOR)};
}

// Writes `bytes` of the 64 in `v` (all of them where bytes ≥ 64) at `out`.
GW_AVX512_INLINE void put(std::uint8_t* out, __m512i v, std::ptrdiff_t bytes, bool stream) {
  if (bytes >= 64) {
    if (stream)
      _mm512_stream_si512(reinterpret_cast<__m512i*>(out), v);
    else
      _mm512_storeu_si512(out, v);
  } else if (bytes > 0) {
    _mm512_mask_storeu_epi8(out, (__mmask64{1} << bytes) - 1, v);
  }
}

// One output row's part of a step, from its first row in the block.
template <int COUNT, bool WASH>
GW_AVX512_INLINE void output_step(const std::uint16_t* first, const std::int32_t* weights, int count,
                                  std::uint8_t* out, std::ptrdiff_t bytes, bool stream, const StepWash& wash,
                                  const Packing& packing) {
  __m512i b[STEP_GROUPS];
  for (int h = 0; h < STEP_GROUPS; ++h) {
    b[h] = mix_group<COUNT>(first + LANES * h, weights, count);
    if constexpr (WASH) b[h] = wash_lanes(b[h], wash.keep, wash.add[h]);
  }
  const Packing& p = packing;
  put(out, _mm512_mask2_permutex2var_epi8(b[0], p.first_half, p.color, b[1]), bytes, stream);
  put(out + 64, _mm512_mask2_permutex2var_epi8(b[1], p.second_half, p.color, b[2]), bytes - 64, stream);
}

// A batch's output rows, read out of the batch once: every output store may alias memory, and
// the batch's fields read through it would be read again for each output row of each step.
struct Outputs {
  int n;
  const std::int32_t* first;
  const std::int32_t* count;
  const std::int32_t* const* weights;
  std::uint8_t* const* out;
  bool stream;
};

template <bool WASH>
GW_AVX512_INLINE void outputs_step(const std::uint16_t* block, const Outputs o, std::ptrdiff_t at,
                                   std::ptrdiff_t row_bytes, const StepWash& wash, const Packing& packing) {
  const std::ptrdiff_t bytes = row_bytes - at;
  for (int j = 0; j < o.n; ++j) {
    const std::uint16_t* first = block + STEP_VALUES * o.first[j];
    std::uint8_t* out = o.out[j] + at;
    // Streamed stores need whole vectors on the 64-byte grid; a row off it is stored plainly.
    const bool stream = o.stream && reinterpret_cast<std::uintptr_t>(o.out[j]) % 64 == 0;
    const std::int32_t* weights = o.weights[j];
    switch (o.count[j]) {
      case 1: output_step<1, WASH>(first, weights, 1, out, bytes, stream, wash, packing); break;
      case 2: output_step<2, WASH>(first, weights, 2, out, bytes, stream, wash, packing); break;
      case 3: output_step<3, WASH>(first, weights, 3, out, bytes, stream, wash, packing); break;
      default: output_step<0, WASH>(first, weights, o.count[j], out, bytes, stream, wash, packing);
    }
  }
}

template <int WINDOW, bool WASH>
GW_AVX512 void run_batch(const ColumnTable& table, const OnePassBatch& batch) {
  // The batch's resampled rows of one step, the carried ones first.
  alignas(64) std::uint16_t block[(MAX_CARRIED + COLUMN_ROWS) * STEP_VALUES];
  StepWash wash{};
  if constexpr (WASH) wash.set(*batch.wash, table.padding);
  const Packing packing = load_packing(table);
  const __m512i counting = counting_bytes();
  const std::int32_t* word = table.words.data();
  const auto groups = static_cast<int>(table.words.size() / 3);
  const std::ptrdiff_t row_bytes = std::ptrdiff_t{table.dst_width} * 4;
  const int carried = batch.carried;
  const Outputs outputs{batch.outputs, batch.first, batch.count, batch.weights, batch.out, batch.stream};
  for (int g0 = 0; g0 < groups; g0 += STEP_GROUPS) {
    for (int h = 0; h < STEP_GROUPS; ++h, word += 3) {
      std::uint16_t* carry = batch.carry + std::ptrdiff_t{LANES} * carried * (g0 + h);
      std::uint16_t* lanes = block + LANES * h;
      for (int c = 0; c < carried; ++c)
        _mm512_store_si512(lanes + STEP_VALUES * c, _mm512_load_si512(carry + LANES * c));
      const std::uint8_t* at[COLUMN_ROWS];
      std::uint16_t* to[COLUMN_ROWS];
      for (int r = 0; r < COLUMN_ROWS; ++r) {
        at[r] = batch.src[r] + word[0];
        to[r] = lanes + STEP_VALUES * (carried + r);
      }
      run_group_of<WINDOW, COLUMN_ROWS>(word[1], at, table.vectors.data() + word[2], to, counting);
      for (int c = 0; c < carried; ++c)
        _mm512_store_si512(carry + LANES * c, _mm512_load_si512(lanes + STEP_VALUES * (COLUMN_ROWS + c)));
    }
    const std::ptrdiff_t at = std::ptrdiff_t{STEP_BYTES} * (g0 / STEP_GROUPS);
    outputs_step<WASH>(block, outputs, at, row_bytes, wash, packing);
  }
}

template <int WINDOW>
GW_AVX512 void run_washed(const ColumnTable& table, const OnePassBatch& batch) {
  if (batch.wash != nullptr)
    run_batch<WINDOW, true>(table, batch);
  else
    run_batch<WINDOW, false>(table, batch);
}

GW_AVX512 void run(const ColumnTable& table, const OnePassBatch& batch) {
  if (table.window == 16)
    run_washed<16>(table, batch);
  else
    run_washed<32>(table, batch);
}

const OnePassKernel kernel{"avx512 one pass, three channels", Isa::avx512, COLUMN_BITS, ROW_BITS, MAX_CARRIED + 1,
                          prepare, run};

}  // namespace

const OnePassKernel* avx512_one_pass_kernel() { return &kernel; }

}  // namespace gladewend::scaler_detail

#endif  // the getters of a build without these kernels are in absent_kernels.cpp

