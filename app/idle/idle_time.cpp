/*
 * Reads typed minutes into whole milliseconds digit by digit, in integers alone, and turns
 * milliseconds or a bad value back into text for the user. The parser answers nullopt for whatever
 * it refuses; the wording of the refusal is built apart from it.
 */
#include "idle_time.h"

#include <cstdio>

namespace gladewend {

namespace {

constexpr std::uint64_t MS_PER_MINUTE = 60000;
// Fraction digits past this many cannot change a whole millisecond of a minute (1e-5 min = 0.6 ms)
// but could overflow the sum; they are read and dropped.
constexpr int FRACTION_DIGITS = 9;

bool is_digit(char c) { return c >= '0' && c <= '9'; }

}  // namespace

std::optional<std::uint32_t> parse_idle_minutes(const std::string& text) {
  std::uint64_t whole = 0, fraction = 0, scale = 1;
  int digits = 0, fraction_digits = 0;
  bool point = false;
  for (char c : text) {
    if (c == '.' && !point) {
      point = true;
      continue;
    }
    if (!is_digit(c)) return std::nullopt;
    ++digits;
    const std::uint64_t d = static_cast<std::uint64_t>(c - '0');
    if (!point) {
      whole = whole * 10 + d;
      // Checked after each digit, so a long row of digits cannot overflow: 1440 gives exactly
      // 86400000 and passes, 1441 is refused.
      if (whole * MS_PER_MINUTE > IDLE_MAX_MS) return std::nullopt;
    } else if (fraction_digits < FRACTION_DIGITS) {
      fraction = fraction * 10 + d;
      scale *= 10;
      ++fraction_digits;
    }
  }
  if (digits == 0) return std::nullopt;
  // Multiplying before dividing keeps the fraction exact: 1.15 has fraction 15 and scale 100, so
  // 60000 + 900000 / 100 = 69000.
  const std::uint64_t ms = whole * MS_PER_MINUTE + fraction * MS_PER_MINUTE / scale;
  // The upper bound is needed again for the fraction: 1440.5 passes the check on whole minutes but
  // comes to 86430000.
  if (ms < IDLE_MIN_MS || ms > IDLE_MAX_MS) return std::nullopt;
  return static_cast<std::uint32_t>(ms);
}

std::string bad_idle_time(const std::optional<std::string>& typed) {
  const std::string rule = "give the minutes of idle time before the ride starts, from 1 second (0.0167) to a day (1440)";
  if (!typed) return "--idle needs a time: " + rule;
  return "bad idle time '" + *typed + "' for --idle: " + rule;
}

std::string idle_time_text(std::uint32_t ms) {
  char text[48];
  if (ms % MS_PER_MINUTE == 0) {
    const unsigned minutes = ms / MS_PER_MINUTE;
    std::snprintf(text, sizeof text, "%u minute%s", minutes, minutes == 1 ? "" : "s");
  } else if (ms < MS_PER_MINUTE) {
    std::snprintf(text, sizeof text, "%g s", ms / 1000.0);
  } else {
    std::snprintf(text, sizeof text, "%g minutes", ms / static_cast<double>(MS_PER_MINUTE));
  }
  return text;
}

}  // namespace gladewend
