#include "window_id.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>

namespace gladewend {
namespace {

struct IdCase {
  std::string text;
  std::optional<unsigned long> id;
};

void PrintTo(const IdCase& c, std::ostream* os) { *os << "'" << c.text << "'"; }

class WindowIds : public ::testing::TestWithParam<IdCase> {};

TEST_P(WindowIds, ReadDecimalOrHexadecimalOnly) { EXPECT_EQ(parse_window_id(GetParam().text), GetParam().id); }

INSTANTIATE_TEST_SUITE_P(
    Table, WindowIds,
    ::testing::Values(IdCase{"0x1a00007", 0x1a00007}, IdCase{"0X1A00007", 0x1a00007}, IdCase{"0x1A0000f", 0x1a0000f},
                      IdCase{"27262983", 27262983}, IdCase{"010", 10},  // decimal, never octal
                      IdCase{"0x00000001", 1}, IdCase{"536870911", 0x1FFFFFFF},  // the largest id
                      IdCase{"0x1FFFFFFF", 0x1FFFFFFF},
                      IdCase{"0x20000000", std::nullopt}, IdCase{"536870912", std::nullopt},
                      IdCase{"99999999999999999999999", std::nullopt}, IdCase{"0xffffffffffffffffff", std::nullopt},
                      IdCase{"0", std::nullopt}, IdCase{"0x0", std::nullopt},  // None
                      IdCase{"", std::nullopt}, IdCase{"0x", std::nullopt}, IdCase{"x1a", std::nullopt},
                      IdCase{"0xZZ", std::nullopt}, IdCase{"12abc", std::nullopt}, IdCase{"1a00007", std::nullopt},
                      IdCase{"-5", std::nullopt}, IdCase{"+5", std::nullopt}, IdCase{"-0x5", std::nullopt},
                      IdCase{" 5", std::nullopt}, IdCase{"5 ", std::nullopt}, IdCase{"5\n", std::nullopt},
                      IdCase{"0x 5", std::nullopt}, IdCase{"1e3", std::nullopt}, IdCase{"5.0", std::nullopt},
                      IdCase{"٣", std::nullopt}));

TEST(WindowNames, AreHexadecimal) {
  EXPECT_EQ(window_name(0x1a00007), "0x1a00007");
  EXPECT_EQ(window_name(0x1FFFFFFF), "0x1fffffff");
}

}  // namespace
}  // namespace gladewend
