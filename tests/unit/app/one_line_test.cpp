/*
 * Checks that a message becomes one line: control bytes inside it turn into visible escapes such
 * as \n or \x1b, a newline at the end is dropped, and UTF-8 text passes unchanged.
 */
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

}  // namespace
}  // namespace gladewend
