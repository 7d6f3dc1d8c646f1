#pragma once
// The kernels unroll their loops over rows for the common small counts and keep one loop for
// the rest; this turns a count known at run time into one of those instantiations.
#include <type_traits>
#include <utility>

namespace gladewend::scaler_detail {

// Calls f(std::integral_constant<int, count>{}) for counts 1 to UNROLLED, and
// f(std::integral_constant<int, 0>{}), the loop over any count, for the others.
// `f` runs where its caller runs: a lambda does not carry its enclosing function's target
// attribute, so from an AVX kernel it should call a function of that target (not one forced
// inline), once per row rather than per vector.
template <int UNROLLED, class F>
inline void with_tap_count(int count, F&& f) {
  [&]<int... k>(std::integer_sequence<int, k...>) {
    if (!((count == k + 1 ? (f(std::integral_constant<int, k + 1>{}), true) : false) || ...))
      f(std::integral_constant<int, 0>{});
  }(std::make_integer_sequence<int, UNROLLED>{});
}

}  // namespace gladewend::scaler_detail
