#include "frame_delay.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "text_cases.h"

namespace gladewend {
namespace {

TEXT_TABLE(ParseDelay, TakesWholeNumbersClampedToTheRange, std::int64_t, parse_delay,
           {"66666", 66666}, {"+100000", 100000}, {"33333", 33333},
           {"250000", 250000},
           // Faster than the program's own pace, or slower than 4 frames a second: clamped.
           {"0", 33333}, {"10000", 33333}, {"-5", 33333},
           {"-99999999999999999999999", 33333}, {"250001", 250000},
           {"99999999999999999999999999", 250000},
           // Not a whole number: none, and the caller keeps the default.
           {"", std::nullopt}, {"-", std::nullopt}, {"fast", std::nullopt},
           {"66666us", std::nullopt}, {"6.5e4", std::nullopt},
           {" 66666", std::nullopt}, {"0x10000", std::nullopt});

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
