#pragma once
// X window ids as the screen-saver daemons write them, read and written. Pure: no X here.
#include <optional>
#include <string>

namespace gladewend {

// Decimal digits, or 0x / 0X and hexadecimal digits; nothing around them. X resource ids are
// never 0 and use the low 29 bits only, so anything else names no window.
std::optional<unsigned long> parse_window_id(const std::string& text);

// An id as the daemons write it, for messages: 0x1a00007.
std::string window_name(unsigned long window);

}  // namespace gladewend
