/*
 * Turns window ids from text to numbers and back, refusing text that is not wholly one valid id.
 */
#include "window_id.h"

#include <cstdio>

namespace gladewend {

namespace {

constexpr unsigned long MAX_XID = 0x1FFFFFFF;  // the protocol keeps an id's top three bits zero

int digit_value(char c, int base) {
  int v = -1;
  if (c >= '0' && c <= '9') v = c - '0';
  else if (c >= 'a' && c <= 'f') v = c - 'a' + 10;
  else if (c >= 'A' && c <= 'F') v = c - 'A' + 10;
  // Also refuses a digit too large for the base: 'a' gives 10, which passes in base 16 but not in
  // base 10.
  return v < base ? v : -1;
}

}  // namespace

std::optional<unsigned long> parse_window_id(const std::string& text) {
  // A bare "0x" counts as decimal and fails at its x.
  const bool hex = text.size() > 2 && text[0] == '0' && (text[1] == 'x' || text[1] == 'X');
  const int base = hex ? 16 : 10;
  const std::string digits = hex ? text.substr(2) : text;
  if (digits.empty()) return std::nullopt;
  unsigned long value = 0;
  for (char c : digits) {
    const int d = digit_value(c, base);
    if (d < 0) return std::nullopt;
    value = value * static_cast<unsigned long>(base) + static_cast<unsigned long>(d);
    // Tested at each digit, so a long run stops at the first value past the limit: 0x20000000 is
    // refused at its last zero.
    if (value > MAX_XID) return std::nullopt;
  }
  if (value == 0) return std::nullopt;
  return value;
}

std::string window_name(unsigned long window) {
  // Room for 0x, two hexadecimal digits a byte and the closing null: 19 characters where the type
  // has 8 bytes.
  char text[2 + 2 * sizeof(unsigned long) + 1];
  std::snprintf(text, sizeof text, "0x%lx", window);
  return text;
}

}  // namespace gladewend
