#include "frame_delay.h"

#include <algorithm>

namespace gladewend {

std::optional<std::int64_t> parse_delay(const std::string& text) {
  std::size_t i = 0;
  const bool negative = !text.empty() && text[0] == '-';
  if (!text.empty() && (text[0] == '-' || text[0] == '+')) ++i;
  if (i == text.size()) return std::nullopt;
  std::int64_t value = 0;
  for (; i < text.size(); ++i) {
    const char c = text[i];
    if (c < '0' || c > '9') return std::nullopt;
    // Past the upper bound every further digit only makes it larger: keep it there.
    value = std::min<std::int64_t>(value * 10 + (c - '0'), MAX_DELAY_US + 1);
  }
  if (negative) return MIN_DELAY_US;
  return std::clamp(value, MIN_DELAY_US, MAX_DELAY_US);
}

double frame_delta_cap(std::int64_t delay_us) {
  constexpr double STALL_CAP = 0.05;  // s
  return std::max(STALL_CAP, 1.5 * static_cast<double>(delay_us) / 1e6);
}

}  // namespace gladewend
