#include "one_line.h"

#include <gtest/gtest.h>

namespace gladewend {
namespace {

TEST(OneLine, EscapesControlBytesAndKeepsTheRest) {
  const std::pair<std::string, std::string> cases[] = {
      {"cannot read plate /tmp/plate.png: CRC error", "cannot read plate /tmp/plate.png: CRC error"},
      {"bad X window id '1\n2' after -window-id", "bad X window id '1\\n2' after -window-id"},
      {"path\twith\rbytes\x1b[31m\x7f\x01", "path\\twith\\rbytes\\x1b[31m\\x7f\\x01"},
      {"decoder's reason\n", "decoder's reason"},
      {"Grüße, ünïcode stays", "Grüße, ünïcode stays"},
  };
  for (const auto& [in, out] : cases) EXPECT_EQ(one_line(in), out);
}

// C1 controls, written in UTF-8 or as raw 8-bit bytes, are escaped; characters whose UTF-8
// merely contains such a byte, and bytes that are neither, are not.
TEST(OneLine, EscapesC1ControlsButNotTheCharactersAroundThem) {
  const std::pair<std::string, std::string> cases[] = {
      {"id '\xc2\x9b" "31m'", "id '\\u009b31m'"},                      // CSI in UTF-8
      {"\xc2\x80 \xc2\x85 \xc2\x9f", "\\u0080 \\u0085 \\u009f"},        // the ends and NEL
      {"\xc2\xa0 and \xc2\xa9 stay", "\xc2\xa0 and \xc2\xa9 stay"},    // no-break space, ©
      {"raw \x9b" "2J", "raw \\x9b2J"},                                // an 8-bit CSI
      {"\x80\x9f", "\\x80\\x9f"},                                        // stray continuations
      {"\xc3\x9b \xe2\x80\x9b \xf0\x9f\x8c\xb2", "\xc3\x9b \xe2\x80\x9b \xf0\x9f\x8c\xb2"},  // Û ‛ 🌲
      {"\xc0\x9b", "\xc0\\x9b"},                 // an overlong ESC stays no character
      {"cut \xe2\x80", "cut \xe2\\x80"},         // a truncated sequence
      {"latin-1 caf\xe9", "latin-1 caf\xe9"},    // not UTF-8, not a control
      {"\xc2", "\xc2"},
  };
  for (const auto& [in, out] : cases) EXPECT_EQ(one_line(in), out) << in;
}

}  // namespace
}  // namespace gladewend
