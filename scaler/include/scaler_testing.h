#pragma once
// Choosing the scaler's instruction set by hand, for tests and benchmarks. Left alone, a
// scaler uses the widest one the processor runs.
#include <string>
#include <vector>

#include "scaler.h"

namespace gladewend {

struct ScalerInstructionSet {
  // The instruction sets this processor runs, narrowest first: "portable", then "sse2", "avx2",
  // "avx512".
  static std::vector<std::string> available();
  // Limits `scaler` to the named instruction set and narrower ones; false (and no change)
  // when the name is unknown or this processor cannot run it.
  static bool pin(SmoothScaler& scaler, const std::string& name);
  // The kernels that the scaler's most recent resampling used, "<columns> + <rows>", or where
  // the rows went first, that kernel's name ("sse2 rows, then sse2 columns"); empty before the
  // first one.
  static std::string kernels(const SmoothScaler& scaler);
};

}  // namespace gladewend
