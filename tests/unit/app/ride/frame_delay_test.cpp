#include "frame_delay.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>

namespace gladewend {
namespace {

struct DelayCase {
  std::string text;
  std::optional<std::int64_t> delay_us;
};
void PrintTo(const DelayCase& c, std::ostream* os) { *os << "'" << c.text << "'"; }

class ParseDelay : public ::testing::TestWithParam<DelayCase> {};

TEST_P(ParseDelay, TakesWholeNumbersClampedToTheRange) { EXPECT_EQ(parse_delay(GetParam().text), GetParam().delay_us); }

INSTANTIATE_TEST_SUITE_P(
    Values, ParseDelay,
    ::testing::Values(DelayCase{"66666", 66666}, DelayCase{"+100000", 100000}, DelayCase{"33333", 33333},
                      DelayCase{"250000", 250000},
                      // Faster than the program's own pace, or slower than 4 frames a second: clamped.
                      DelayCase{"0", 33333}, DelayCase{"10000", 33333}, DelayCase{"-5", 33333},
                      DelayCase{"-99999999999999999999999", 33333}, DelayCase{"250001", 250000},
                      DelayCase{"99999999999999999999999999", 250000},
                      // Not a whole number: none, and the caller keeps the default.
                      DelayCase{"", std::nullopt}, DelayCase{"-", std::nullopt}, DelayCase{"fast", std::nullopt},
                      DelayCase{"66666us", std::nullopt}, DelayCase{"6.5e4", std::nullopt},
                      DelayCase{" 66666", std::nullopt}, DelayCase{"0x10000", std::nullopt}));

TEST(FrameDelay, DefaultIsTheProgramsOwnPace) {
  EXPECT_EQ(DEFAULT_DELAY_US, 1000000 / FPS);
  EXPECT_EQ(MIN_DELAY_US, DEFAULT_DELAY_US);
}

// The cap stays the stall guard at the program's pace and lets a slower pace's own frames through.
TEST(FrameDelay, DeltaCapKeepsTheMotesSpeedAtEveryPace) {
  EXPECT_DOUBLE_EQ(frame_delta_cap(DEFAULT_DELAY_US), 0.05);
  for (const std::int64_t delay : {std::int64_t{66666}, std::int64_t{100000}, MAX_DELAY_US}) {
    EXPECT_GT(frame_delta_cap(delay), delay / 1e6) << delay;
    EXPECT_LE(frame_delta_cap(delay), 2 * delay / 1e6) << delay;
  }
}

}  // namespace
}  // namespace gladewend
