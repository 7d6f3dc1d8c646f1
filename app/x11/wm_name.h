#pragma once
// A window title for the ICCCM's WM_NAME, which predates UTF-8: Latin-1 text as a STRING, any
// other text as COMPOUND_TEXT, whose characters beyond Latin-1 stand in UTF-8 segments
// (ESC % G … ESC % @). Xlib's own converters go through the process's locale, and in the "C"
// locale they write UTF-8 bytes as Latin-1 ones; this encoding needs no locale. Pure: no X here.
#include <optional>
#include <string>
#include <string_view>

namespace gladewend {

struct WmNameText {
  bool compound = false;  // COMPOUND_TEXT; else STRING
  std::string bytes;
  bool operator==(const WmNameText&) const = default;
};

// None for text that is not well-formed UTF-8.
std::optional<WmNameText> wm_name_text(std::string_view utf8);

}  // namespace gladewend
