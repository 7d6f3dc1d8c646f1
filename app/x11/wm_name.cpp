#include "wm_name.h"

#include <cstdint>

namespace gladewend {

namespace {

// The code point that starts at text[at], and its length in bytes; none for a malformed,
// overlong or surrogate sequence.
std::optional<std::pair<char32_t, std::size_t>> next_code_point(std::string_view text, std::size_t at) {
  const auto byte = [&](std::size_t i) { return static_cast<std::uint8_t>(text[i]); };
  const std::uint8_t lead = byte(at);
  if (lead < 0x80) return std::pair{char32_t{lead}, std::size_t{1}};
  std::size_t length = 0;
  char32_t value = 0, least = 0;
  if ((lead & 0xE0) == 0xC0) length = 2, value = lead & 0x1F, least = 0x80;
  else if ((lead & 0xF0) == 0xE0) length = 3, value = lead & 0x0F, least = 0x800;
  else if ((lead & 0xF8) == 0xF0) length = 4, value = lead & 0x07, least = 0x10000;
  else return std::nullopt;
  if (at + length > text.size()) return std::nullopt;
  for (std::size_t i = 1; i < length; ++i) {
    if ((byte(at + i) & 0xC0) != 0x80) return std::nullopt;
    value = (value << 6) | (byte(at + i) & 0x3F);
  }
  if (value < least || value > 0x10FFFF || (value >= 0xD800 && value <= 0xDFFF)) return std::nullopt;
  return std::pair{value, length};
}

// Compound text's switch into UTF-8 and back to its initial state (ISO 2022's "other coding
// system" escapes).
constexpr std::string_view INTO_UTF8 = "\x1b%G";
constexpr std::string_view OUT_OF_UTF8 = "\x1b%@";

}  // namespace

std::optional<WmNameText> wm_name_text(std::string_view utf8) {
  WmNameText out;
  bool in_utf8 = false;
  for (std::size_t at = 0; at < utf8.size();) {
    const auto point = next_code_point(utf8, at);
    if (!point) return std::nullopt;
    const auto [value, length] = *point;
    const bool latin1 = value <= 0xFF;
    if (!latin1) out.compound = true;
    // Compound text starts with Latin-1 in force (ASCII left, Latin-1's upper half right), as
    // STRING is: those characters are one byte each in both.
    if (latin1 == in_utf8) {
      out.bytes += in_utf8 ? OUT_OF_UTF8 : INTO_UTF8;
      in_utf8 = !in_utf8;
    }
    if (latin1) out.bytes += static_cast<char>(value);
    else out.bytes += utf8.substr(at, length);
    at += length;
  }
  if (in_utf8) out.bytes += OUT_OF_UTF8;
  return out;
}

}  // namespace gladewend
