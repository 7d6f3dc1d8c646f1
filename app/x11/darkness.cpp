/*
 * Judges darkness from the reported state alone, any one sign being enough.
 */
#include "darkness.h"

#include <algorithm>

namespace gladewend {

bool is_dark(const DisplayState& state) {
  if (state.saver_on || state.power != PowerLevel::On) return true;
  const auto unseen = [](const WindowSight& w) { return !w.mapped || w.fully_obscured; };
  // all_of is true of an empty list, hence the test for empty first.
  return !state.windows.empty() && std::all_of(state.windows.begin(), state.windows.end(), unseen);
}

}  // namespace gladewend
