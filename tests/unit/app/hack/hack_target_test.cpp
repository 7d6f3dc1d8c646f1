#include "hack_target.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "failure.h"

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

const HackArgs ROOT{};
HackArgs window_id(std::optional<std::string> id) { return {HackArgs::Target::WindowId, std::move(id)}; }

TEST(HackTarget, RootTakesTheDaemonsWindowOrTheRootWindow) {
  EXPECT_EQ(hack_target(ROOT, nullptr), HackTarget{});
  EXPECT_EQ(hack_target(ROOT, ""), HackTarget{});
  EXPECT_EQ(hack_target(ROOT, "0x1a00007"), HackTarget{0x1a00007});
  EXPECT_EQ(hack_target(ROOT, "4242"), HackTarget{4242});
}

TEST(HackTarget, AWindowIdOptionOverridesTheDaemonsWindow) {
  EXPECT_EQ(hack_target(window_id("0x42"), "0x1a00007"), HackTarget{0x42});
  EXPECT_EQ(hack_target(window_id("66"), nullptr), HackTarget{66});
}

// Each failure names what was wrong and where it came from, and ends with status 1.
void expect_failure(const HackArgs& args, const char* daemon_window, const std::string& needle) {
  try {
    hack_target(args, daemon_window);
    ADD_FAILURE() << "no failure; expected one mentioning " << needle;
  } catch (const Failure& f) {
    EXPECT_EQ(f.status, 1);
    EXPECT_NE(std::string(f.what()).find(needle), std::string::npos) << f.what();
    EXPECT_EQ(std::string(f.what()).find('\n'), std::string::npos) << f.what();
  }
}

TEST(HackTarget, MissingOrMalformedIdsFailWithTheirText) {
  expect_failure(window_id(std::nullopt), nullptr, "-window-id needs an X window id");
  expect_failure(window_id(""), nullptr, "bad X window id '' after -window-id");
  expect_failure(window_id("0xZZ"), "0x1a00007", "bad X window id '0xZZ' after -window-id");
  expect_failure(window_id("-root"), nullptr, "'-root'");
  expect_failure(ROOT, "0x1a0000z", "bad X window id '0x1a0000z' in XSCREENSAVER_WINDOW");
  expect_failure(ROOT, " ", "in XSCREENSAVER_WINDOW");
}

TEST(HackTarget, WindowNamesAreHexadecimal) {
  EXPECT_EQ(window_name(0x1a00007), "0x1a00007");
  EXPECT_EQ(window_name(0x1FFFFFFF), "0x1fffffff");
}

}  // namespace
}  // namespace gladewend
