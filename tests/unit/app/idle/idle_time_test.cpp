#include "idle_time.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>

namespace gladewend {
namespace {

struct MinutesCase {
  std::string text;
  std::optional<std::uint32_t> ms;
};

void PrintTo(const MinutesCase& c, std::ostream* os) { *os << "'" << c.text << "'"; }

class ParseIdleMinutes : public ::testing::TestWithParam<MinutesCase> {};

TEST_P(ParseIdleMinutes, ReadsMinutesExactly) { EXPECT_EQ(parse_idle_minutes(GetParam().text), GetParam().ms); }

INSTANTIATE_TEST_SUITE_P(
    IdleTime, ParseIdleMinutes,
    ::testing::Values(MinutesCase{"5", 300000}, MinutesCase{"1", 60000}, MinutesCase{"0.05", 3000},
                      MinutesCase{".5", 30000}, MinutesCase{"2.", 120000}, MinutesCase{"007", 420000},
                      // exact decimals: in binary 1.15 * 60000 is 68999.99…
                      MinutesCase{"1.15", 69000}, MinutesCase{"0.0167", 1002},
                      // truncated to whole milliseconds; digits past the ninth are dropped
                      MinutesCase{"0.0166667", 1000}, MinutesCase{"0.01666666666666", std::nullopt}, MinutesCase{"1440", 86400000},
                      MinutesCase{"1440.0000", 86400000}, MinutesCase{"1440.00002", std::nullopt},
                      MinutesCase{"1441", std::nullopt}, MinutesCase{"99999999999999999999", std::nullopt},
                      MinutesCase{"0.016", std::nullopt}, MinutesCase{"0", std::nullopt},
                      MinutesCase{"", std::nullopt}, MinutesCase{".", std::nullopt},
                      MinutesCase{"-1", std::nullopt}, MinutesCase{"+1", std::nullopt},
                      MinutesCase{"1e1", std::nullopt}, MinutesCase{"1.2.3", std::nullopt},
                      MinutesCase{" 5", std::nullopt}, MinutesCase{"5m", std::nullopt},
                      MinutesCase{"1,5", std::nullopt}, MinutesCase{"nan", std::nullopt}));

TEST(IdleTime, ReadsAsAPersonSaysIt) {
  EXPECT_EQ(idle_time_text(300000), "5 minutes");
  EXPECT_EQ(idle_time_text(60000), "1 minute");
  EXPECT_EQ(idle_time_text(90000), "1.5 minutes");
  EXPECT_EQ(idle_time_text(3000), "3 s");
  EXPECT_EQ(idle_time_text(1002), "1.002 s");
}

TEST(IdleTime, TheComplaintQuotesTheValueOrItsAbsence) {
  EXPECT_EQ(bad_idle_time(std::string("soon")).rfind("bad idle time 'soon' for --idle: give the minutes", 0), 0u);
  EXPECT_EQ(bad_idle_time(std::nullopt).rfind("--idle needs a time: give the minutes", 0), 0u);
}

}  // namespace
}  // namespace gladewend
