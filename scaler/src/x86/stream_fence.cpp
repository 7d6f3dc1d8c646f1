// Streamed stores bypass the caches and are weakly ordered: a store fence makes them visible
// before anything written after the frame.
#include "kernels.h"

#if defined(__x86_64__) || defined(__i386__)
#include <immintrin.h>
#endif

namespace gladewend::scaler_detail {

void end_streamed_stores() {
#if defined(__x86_64__) || defined(__i386__)
  _mm_sfence();
#endif
}

}  // namespace gladewend::scaler_detail
