// The kernels a build cannot have say so here, as null: the SSE2 ones without SSE2 (a 32-bit
// build without -msse2), the AVX2 and AVX-512 ones off x86.
#include "kernels.h"

namespace gladewend::scaler_detail {

#if !defined(__SSE2__)
const ColumnKernel* sse2_column_kernel() { return nullptr; }
const RowKernel* sse2_row_kernel() { return nullptr; }
const RowsFirstKernel* sse2_rows_first_kernel() { return nullptr; }
#endif

#if !defined(__x86_64__) && !defined(__i386__)
const ColumnKernel* avx2_column_kernel() { return nullptr; }
const ColumnKernel* avx2_pair_column_kernel() { return nullptr; }
const RowKernel* avx2_row_kernel() { return nullptr; }
const ColumnKernel* avx512_column_kernel() { return nullptr; }
const RowKernel* avx512_row_kernel() { return nullptr; }
const OnePassKernel* avx512_one_pass_kernel() { return nullptr; }
#endif

}  // namespace gladewend::scaler_detail
