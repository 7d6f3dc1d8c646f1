/*
 * Drops line ends at the tail, then copies the rest byte by byte with control bytes escaped.
 */
#include "one_line.h"

#include <cstdio>

namespace gladewend {

std::string one_line(std::string message) {
  while (!message.empty() && (message.back() == '\n' || message.back() == '\r')) message.pop_back();
  std::string out;
  out.reserve(message.size());
  for (const char c : message) {
    // Where char is signed, a UTF-8 byte is negative and would pass the `< 0x20` test below.
    const auto byte = static_cast<unsigned char>(c);
    if (c == '\n') out += "\\n";
    else if (c == '\r') out += "\\r";
    else if (c == '\t') out += "\\t";
    else if (byte < 0x20 || byte == 0x7F) {
      char hex[5];
      std::snprintf(hex, sizeof hex, "\\x%02x", byte);
      out += hex;
    } else out += c;
  }
  return out;
}

}  // namespace gladewend
