/*
 * Checks the reading of an idle time typed in minutes, its wording for people, and the complaint
 * about a bad one. Parsing gives whole milliseconds or nothing.
 */
#include "idle_time.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "text_cases.h"

namespace gladewend {
namespace {

TEXT_TABLE(ParseIdleMinutes, ReadsMinutesExactly, std::uint32_t, parse_idle_minutes,
           {"5", 300000}, {"1", 60000}, {"0.05", 3000},
           {".5", 30000}, {"2.", 120000}, {"007", 420000},
           // exact decimals: in binary 1.15 * 60000 is 68999.99…
           {"1.15", 69000}, {"0.0167", 1002},
           // truncated to whole milliseconds; digits past the ninth are dropped
           {"0.0166667", 1000}, {"0.01666666666666", std::nullopt}, {"1440", 86400000},
           {"1440.0000", 86400000}, {"1440.00002", std::nullopt},
           {"1441", std::nullopt}, {"99999999999999999999", std::nullopt},
           {"0.016", std::nullopt}, {"0", std::nullopt},
           {"", std::nullopt}, {".", std::nullopt},
           {"-1", std::nullopt}, {"+1", std::nullopt},
           {"1e1", std::nullopt}, {"1.2.3", std::nullopt},
           {" 5", std::nullopt}, {"5m", std::nullopt},
           {"1,5", std::nullopt}, {"nan", std::nullopt});

// A full minute or more reads in minutes, the short times here in seconds, with the decimals they
// need.
TEST(IdleTime, ReadsAsAPersonSaysIt) {
  EXPECT_EQ(idle_time_text(300000), "5 minutes");
  EXPECT_EQ(idle_time_text(60000), "1 minute");
  EXPECT_EQ(idle_time_text(90000), "1.5 minutes");
  EXPECT_EQ(idle_time_text(3000), "3 s");
  EXPECT_EQ(idle_time_text(1002), "1.002 s");
}

TEST(IdleTime, TheComplaintQuotesTheValueOrItsAbsence) {
  // rfind from position 0 tests only the start of the text, so what follows may change freely.
  EXPECT_EQ(bad_idle_time(std::string("soon")).rfind("bad idle time 'soon' for --idle: give the minutes", 0), 0u);
  EXPECT_EQ(bad_idle_time(std::nullopt).rfind("--idle needs a time: give the minutes", 0), 0u);
}

}  // namespace
}  // namespace gladewend
