/*
 * Asks a FirstFrames gate, at given times, whether drawing may start, and compares the whole run
 * of answers. Each case has its own gate and asks in time order, since an answer depends on the
 * asks before it.
 */
#include "first_frames.h"

#include <gtest/gtest.h>

#include <utility>
#include <vector>

namespace gladewend {
namespace {

struct GateCase {
  const char* name;
  std::vector<std::pair<bool, double>> asks;  // all sized, seconds
  std::vector<bool> want;
};

void PrintTo(const GateCase& c, std::ostream* os) { *os << c.name; }

class FirstFramesGate : public ::testing::TestWithParam<GateCase> {};

TEST_P(FirstFramesGate, OpensOnceEveryWindowIsSizedOrTheWaitIsOver) {
  FirstFrames gate;
  std::vector<bool> got;
  for (const auto& [all_sized, now] : GetParam().asks) got.push_back(gate.open(all_sized, now));
  EXPECT_EQ(got, GetParam().want);
}

// The wait runs from the first ask, here 10.0, not from time zero, and reaching
// FIRST_FRAMES_WAIT_S exactly already opens the gate.
INSTANTIATE_TEST_SUITE_P(
    Table, FirstFramesGate,
    ::testing::Values(GateCase{"all_sized_at_once", {{true, 10.0}}, {true}},
                      GateCase{"waits_for_the_last", {{false, 10.0}, {false, 10.5}, {true, 10.6}}, {false, false, true}},
                      GateCase{"stays_open_for_a_new_window", {{true, 10.0}, {false, 10.1}}, {true, true}},
                      GateCase{"never_sized_window_waited_for_at_most",
                               {{false, 10.0}, {false, 10.0 + FIRST_FRAMES_WAIT_S - 0.01}, {false, 10.0 + FIRST_FRAMES_WAIT_S}},
                               {false, false, true}}));

}  // namespace
}  // namespace gladewend
