/*
 * Checks the reading of window ids from text and their writing back as names. The reader takes the
 * whole text or nothing, so signs, spaces and trailing characters give no id.
 */
#include "window_id.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "text_cases.h"

namespace gladewend {
namespace {

// The largest id is 2^29 - 1 = 536870911; one more is refused in either base. Numbers too long for
// unsigned long must be refused too, not wrapped into range.
TEXT_TABLE(WindowIds, ReadDecimalOrHexadecimalOnly, unsigned long, parse_window_id,
           {"0x1a00007", 0x1a00007}, {"0X1A00007", 0x1a00007}, {"0x1A0000f", 0x1a0000f},
           {"27262983", 27262983}, {"010", 10},  // decimal, never octal
           {"0x00000001", 1}, {"536870911", 0x1FFFFFFF},  // the largest id
           {"0x1FFFFFFF", 0x1FFFFFFF},
           {"0x20000000", std::nullopt}, {"536870912", std::nullopt},
           {"99999999999999999999999", std::nullopt}, {"0xffffffffffffffffff", std::nullopt},
           {"0", std::nullopt}, {"0x0", std::nullopt},  // None
           {"", std::nullopt}, {"0x", std::nullopt}, {"x1a", std::nullopt},
           {"0xZZ", std::nullopt}, {"12abc", std::nullopt}, {"1a00007", std::nullopt},
           {"-5", std::nullopt}, {"+5", std::nullopt}, {"-0x5", std::nullopt},
           {" 5", std::nullopt}, {"5 ", std::nullopt}, {"5\n", std::nullopt},
           {"0x 5", std::nullopt}, {"1e3", std::nullopt}, {"5.0", std::nullopt},
           {"٣", std::nullopt});

// Digits come out in lower case whatever the input's spelling was.
TEST(WindowNames, AreHexadecimal) {
  EXPECT_EQ(window_name(0x1a00007), "0x1a00007");
  EXPECT_EQ(window_name(0x1FFFFFFF), "0x1fffffff");
}

}  // namespace
}  // namespace gladewend
