/*
 * Checks which frames of a capture run are written and under which names. Both reached helpers
 * turn seconds into a frame count, then list the pairs of frame index and file name: one filters
 * the list of check frames, the other asks for a name at each frame, as a range needs. The tables
 * compare whole lists, so a missing, extra or misplaced frame fails its case. Further tests cover
 * parsing a range, naming its frames and rounding the count.
 */
#include "kept_frames.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "named_cases.h"
#include "text_cases.h"

namespace gladewend {
namespace {

struct ShotCase {
  const char* name;
  double seconds;
  std::vector<std::pair<std::int64_t, std::string>> written;  // in frame order
};

// The frames a run actually reaches, in the order it reaches them.
std::vector<std::pair<std::int64_t, std::string>> reached(double seconds) {
  const std::int64_t total = capture_frame_count(seconds);
  std::vector<std::pair<std::int64_t, std::string>> out;
  // Indexes outside 0 to total - 1 are left out: 2.5 seconds make 150 frames, 0 to 149, so a check
  // at 150 is not reached.
  for (const auto& [index, name] : check_frames(total))
    if (index >= 0 && index < total) out.emplace_back(index, name);
  return out;
}

NAMED_TABLE(CheckFrames, ShotCase);

TEST_P(CheckFrames, WritesTheReachedFramesInOrder) { EXPECT_EQ(reached(GetParam().seconds), GetParam().written); }

// The end frame is total - 2: 14 seconds make 840 frames and it is 838. Where it meets another
// check frame only the end name stays: 2.54 seconds make 152 frames, so 150 is frame_end.png.
// Below two frames the index would be negative and nothing is written.
NAMED_CASES(CheckFrames, ShotCase,
    {"default", 14, {{150, "frame_2.5s.png"}, {300, "frame_5.0s.png"}, {330, "frame_5.5s.png"}, {570, "frame_9.5s.png"}, {838, "frame_end.png"}}},
    {"three_seconds", 3, {{150, "frame_2.5s.png"}, {178, "frame_end.png"}}},
    {"seven_seconds", 7, {{150, "frame_2.5s.png"}, {300, "frame_5.0s.png"}, {330, "frame_5.5s.png"}, {418, "frame_end.png"}}},
    {"end_takes_2_5", 2.54, {{150, "frame_end.png"}}},
    {"end_takes_5_0", 5.04, {{150, "frame_2.5s.png"}, {300, "frame_end.png"}}},
    {"end_takes_5_5", 5.54, {{150, "frame_2.5s.png"}, {300, "frame_5.0s.png"}, {330, "frame_end.png"}}},
    {"end_takes_9_5", 9.54, {{150, "frame_2.5s.png"}, {300, "frame_5.0s.png"}, {330, "frame_5.5s.png"}, {570, "frame_end.png"}}},
    {"just_short_of_2_5", 2.5, {{148, "frame_end.png"}}},
    {"zero", 0, {}},
    {"negative", -3, {}},
    {"below_one_frame", 1.0 / 61, {}},
    {"one_frame", 1.0 / 60, {}},
    {"almost_two_frames", 1.99 / 60, {}},
    {"two_frames", 2.0 / 60, {{0, "frame_end.png"}}},
    {"almost_three_frames", 2.99 / 60, {{0, "frame_end.png"}}});

// The frames a run with a range writes, in the order it reaches them.
std::vector<std::pair<std::int64_t, std::string>> reached(double seconds, FrameRange range) {
  const std::int64_t total = capture_frame_count(seconds);
  const auto checks = check_frames(total);
  std::vector<std::pair<std::int64_t, std::string>> out;
  // Asking index by index keeps the run's order and cuts a range that reaches past the last frame.
  for (std::int64_t i = 0; i < total; ++i)
    if (auto name = kept_frame_name(checks, range, i)) out.emplace_back(i, *name);
  return out;
}

struct RangeCase {
  const char* name;
  double seconds;
  FrameRange range;
  std::vector<std::pair<std::int64_t, std::string>> written;  // in frame order
};

NAMED_TABLE(RangeFrames, RangeCase);

TEST_P(RangeFrames, WriteEveryReachedFrameOfTheRangeAndNoCheckFrame) {
  EXPECT_EQ(reached(GetParam().seconds, GetParam().range), GetParam().written);
}

// Both ends belong to the range, so {0, 0} is one frame. Three seconds make 180 frames, so {179,
// 5000} gives only 179, and frame 150 carries its number, not frame_2.5s.png.
NAMED_CASES(RangeFrames, RangeCase,
    {"inside_the_run", 3, {148, 151}, {{148, "frame_000148.png"}, {149, "frame_000149.png"}, {150, "frame_000150.png"}, {151, "frame_000151.png"}}},
    {"one_frame", 3, {0, 0}, {{0, "frame_000000.png"}}},
    {"to_the_last_frame", 3, {178, 179}, {{178, "frame_000178.png"}, {179, "frame_000179.png"}}},
    {"past_the_end", 3, {179, 5000}, {{179, "frame_000179.png"}}},
    {"after_the_run", 3, {180, 200}, {}},
    {"nothing_rendered", 0, {0, 10}, {}},
    {"one_frame_run", 1.0 / 60, {0, 10}, {{0, "frame_000000.png"}}});

// Equal bounds count as in order, and leading zeros stay decimal: 007 is 7.
TEXT_TABLE(ParseFrameRange, TakesOnlyTwoFrameNumbersInOrder, FrameRange, parse_frame_range,
           {"0-0", FrameRange{0, 0}}, {"2280-2879", FrameRange{2280, 2879}},
           {"007-10", FrameRange{7, 10}}, {"9223372036854775806-9223372036854775807", FrameRange{9223372036854775806, 9223372036854775807}},
           // refused: out of order, past the range of int64_t, not two numbers, or not plain digits
           {"10-9", std::nullopt}, {"9223372036854775808-9223372036854775809", std::nullopt}, {"5", std::nullopt},
           {"-5", std::nullopt}, {"5-", std::nullopt}, {"1-2-3", std::nullopt}, {"+1-2", std::nullopt},
           {"1 -2", std::nullopt}, {"1.5-2", std::nullopt}, {"1e2-300", std::nullopt}, {"\xd9\xa3-4", std::nullopt},
           {"", std::nullopt});

// Six digits are a minimum width; longer numbers are written out in full.
TEST(RangeFrames, NamesCarryTheFrameNumberInAtLeastSixDigits) {
  EXPECT_EQ(range_frame_name(0), "frame_000000.png");
  EXPECT_EQ(range_frame_name(2879), "frame_002879.png");
  EXPECT_EQ(range_frame_name(1234567), "frame_1234567.png");
  EXPECT_EQ(range_frame_name(9223372036854775807), "frame_9223372036854775807.png");
}

// At 60 frames a second, -0.01 seconds come to -0.6 frames, which truncates to 0.
TEST(CheckFrames, FrameCountTruncates) {
  EXPECT_EQ(capture_frame_count(14), 840);
  EXPECT_EQ(capture_frame_count(2.7), 162);
  EXPECT_EQ(capture_frame_count(-0.01), 0);
}

}  // namespace
}  // namespace gladewend
