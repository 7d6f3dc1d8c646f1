/*
 * Checks which frames of a capture are saved, and under which names, for runs of different
 * lengths. The seconds become a frame count through capture_frame_count, check_frames turns that
 * count into pairs of index and name, and reached keeps the pairs that lie within the run. The
 * table then compares indexes, names and order at once.
 */
#include "check_frames.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace gladewend {
namespace {

struct ShotCase {
  const char* name;
  double seconds;
  std::vector<std::pair<std::int64_t, std::string>> written;  // in frame order
};

void PrintTo(const ShotCase& c, std::ostream* os) { *os << c.name; }

// The frames a run actually reaches, in the order it reaches them.
std::vector<std::pair<std::int64_t, std::string>> reached(double seconds) {
  const std::int64_t total = capture_frame_count(seconds);
  std::vector<std::pair<std::int64_t, std::string>> out;
  // Valid indexes run from 0 to total - 1; a pair outside them belongs to no frame of the run and
  // is dropped.
  for (const auto& [index, name] : check_frames(total))
    if (index >= 0 && index < total) out.emplace_back(index, name);
  return out;
}

class CheckFrames : public ::testing::TestWithParam<ShotCase> {};

TEST_P(CheckFrames, WritesTheReachedFramesInOrder) { EXPECT_EQ(reached(GetParam().seconds), GetParam().written); }

// The end frame has index total - 2: 14 seconds give 840 frames and an end at 838. If that index
// is also a timed one, only the end name remains: 2.54 seconds make 152 frames, and 150 is written
// as frame_end.png alone. Two frames put the end at 0, while with fewer it would be negative and
// nothing is written.
INSTANTIATE_TEST_SUITE_P(
    Table, CheckFrames,
    ::testing::Values(
        ShotCase{"default", 14, {{150, "frame_2.5s.png"}, {300, "frame_5.0s.png"}, {330, "frame_5.5s.png"}, {570, "frame_9.5s.png"}, {838, "frame_end.png"}}},
        ShotCase{"three_seconds", 3, {{150, "frame_2.5s.png"}, {178, "frame_end.png"}}},
        ShotCase{"seven_seconds", 7, {{150, "frame_2.5s.png"}, {300, "frame_5.0s.png"}, {330, "frame_5.5s.png"}, {418, "frame_end.png"}}},
        ShotCase{"end_takes_2_5", 2.54, {{150, "frame_end.png"}}},
        ShotCase{"end_takes_5_0", 5.04, {{150, "frame_2.5s.png"}, {300, "frame_end.png"}}},
        ShotCase{"end_takes_5_5", 5.54, {{150, "frame_2.5s.png"}, {300, "frame_5.0s.png"}, {330, "frame_end.png"}}},
        ShotCase{"end_takes_9_5", 9.54, {{150, "frame_2.5s.png"}, {300, "frame_5.0s.png"}, {330, "frame_5.5s.png"}, {570, "frame_end.png"}}},
        ShotCase{"just_short_of_2_5", 2.5, {{148, "frame_end.png"}}},
        ShotCase{"zero", 0, {}},
        ShotCase{"negative", -3, {}},
        ShotCase{"below_one_frame", 1.0 / 61, {}},
        ShotCase{"one_frame", 1.0 / 60, {}},
        ShotCase{"almost_two_frames", 1.99 / 60, {}},
        ShotCase{"two_frames", 2.0 / 60, {{0, "frame_end.png"}}},
        ShotCase{"almost_three_frames", 2.99 / 60, {{0, "frame_end.png"}}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(CheckFrames, FrameCountTruncates) {
  EXPECT_EQ(capture_frame_count(14), 840);
  EXPECT_EQ(capture_frame_count(2.7), 162);
  // -0.01 * 60 is -0.6, which becomes 0 and not -1.
  EXPECT_EQ(capture_frame_count(-0.01), 0);
}

}  // namespace
}  // namespace gladewend
