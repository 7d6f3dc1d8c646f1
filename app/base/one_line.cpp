#include "one_line.h"

#include <cstdio>

namespace gladewend {

namespace {

std::string hex_escape(unsigned char byte) {
  char hex[5];
  std::snprintf(hex, sizeof hex, "\\x%02x", byte);
  return hex;
}

// The length of the well-formed UTF-8 sequence that starts at `at`, or 0 when the bytes there
// are not one (a stray continuation byte, a truncated or overlong sequence, a surrogate).
std::size_t utf8_length(const std::string& s, std::size_t at) {
  const auto b = [&](std::size_t i) { return static_cast<unsigned char>(s[i]); };
  const unsigned char lead = b(at);
  struct Form {
    unsigned char lead_lo, lead_hi;  // the lead bytes of this form
    std::size_t n;                    // bytes in the sequence
    unsigned char lo, hi;             // the range of the second byte
  };
  // RFC 3629's table: no overlong forms, no surrogates, nothing beyond U+10FFFF.
  static constexpr Form FORMS[] = {
      {0xC2, 0xDF, 2, 0x80, 0xBF}, {0xE0, 0xE0, 3, 0xA0, 0xBF}, {0xE1, 0xEC, 3, 0x80, 0xBF},
      {0xED, 0xED, 3, 0x80, 0x9F}, {0xEE, 0xEF, 3, 0x80, 0xBF}, {0xF0, 0xF0, 4, 0x90, 0xBF},
      {0xF1, 0xF3, 4, 0x80, 0xBF}, {0xF4, 0xF4, 4, 0x80, 0x8F},
  };
  for (const Form& f : FORMS) {
    if (lead < f.lead_lo || lead > f.lead_hi) continue;
    if (at + f.n > s.size() || b(at + 1) < f.lo || b(at + 1) > f.hi) return 0;
    for (std::size_t i = 2; i < f.n; ++i)
      if (b(at + i) < 0x80 || b(at + i) > 0xBF) return 0;
    return f.n;
  }
  return 0;
}

}  // namespace

std::string one_line(std::string message) {
  while (!message.empty() && (message.back() == '\n' || message.back() == '\r')) message.pop_back();
  std::string out;
  out.reserve(message.size());
  for (std::size_t i = 0; i < message.size();) {
    const char c = message[i];
    const auto byte = static_cast<unsigned char>(c);
    if (c == '\n') out += "\\n";
    else if (c == '\r') out += "\\r";
    else if (c == '\t') out += "\\t";
    else if (byte < 0x20 || byte == 0x7F) out += hex_escape(byte);
    else if (byte >= 0x80) {
      const std::size_t n = utf8_length(message, i);
      // U+0080 to U+009F are the C1 controls, which a terminal may act on like escape (CSI is
      // U+009B); a lone byte 0x80 to 0x9F is one to a terminal that reads 8-bit controls.
      const bool c1 = n == 2 && byte == 0xC2 && static_cast<unsigned char>(message[i + 1]) <= 0x9F;
      if (c1) {
        char u[7];
        std::snprintf(u, sizeof u, "\\u%04x", static_cast<unsigned char>(message[i + 1]));
        out += u;
      } else if (n > 0) out.append(message, i, n);
      else if (byte <= 0x9F) out += hex_escape(byte);
      else out += c;
      i += n > 0 ? n : 1;
      continue;
    } else out += c;
    ++i;
  }
  return out;
}

}  // namespace gladewend
