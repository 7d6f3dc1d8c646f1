/*
 * Feeds lists of timed input events to a DismissalWatch and compares its running flag once the
 * last event is handled. One parameterized body serves two tables: the first gives plain
 * coordinates, the second turns window-local positions into desktop ones through on_desktop before
 * the watch sees them. The plain tests then pin on_desktop's limits and the reference position,
 * mouse0, against which later motion is measured.
 */
#include "dismissal.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace gladewend {
namespace {

using Kind = InputEvent::Kind;

// One event as the saver drains it: the event and the frame time of the draining frame.
struct Timed {
  InputEvent event;
  double t;
};

Timed motion(int x, int y, double t) { return {{Kind::Motion, x, y}, t}; }
Timed press(Kind k, double t) { return {{k}, t}; }

struct DismissCase {
  const char* name;
  std::vector<Timed> events;
  bool running;  // after all events
};

void PrintTo(const DismissCase& c, std::ostream* os) { *os << c.name; }

class Dismissal : public ::testing::TestWithParam<DismissCase> {};

TEST_P(Dismissal, FollowsTheRules) {
  const DismissCase& c = GetParam();
  DismissalWatch watch;
  for (const Timed& e : c.events) watch.handle(e.event, e.t);
  EXPECT_EQ(watch.running, c.running);
}

// Moves right one pixel per event, starting after the guard. No single step exceeds 1 px, so
// drift(7), ending at x = 107 against a reference of 100, shows that the distance counts from the
// reference and not from the previous event.
std::vector<Timed> drift(int pixels) {
  std::vector<Timed> out{motion(100, 100, 1.0)};
  for (int i = 1; i <= pixels; ++i) out.push_back(motion(100 + i, 100, 1.0 + i * 0.1));
  return out;
}

// The limit holds for each axis by itself: (10, 10) to (16, 16) is about 8.5 px along the
// diagonal, yet 6 on either axis, and keeps running. In far_off_window the two x values lie
// 4294967294 apart, more than an int holds, so the difference needs a wider type.
INSTANTIATE_TEST_SUITE_P(
    Table, Dismissal,
    ::testing::Values(
        DismissCase{"key_first_frame", {press(Kind::KeyDown, 0.0)}, false},
        DismissCase{"button_first_frame", {press(Kind::ButtonDown, 0.01)}, false},
        DismissCase{"quit", {press(Kind::Quit, 3.0)}, false},
        DismissCase{"other_events", {press(Kind::Other, 0.1), press(Kind::Other, 5.0)}, true},
        DismissCase{"motion_during_guard", {motion(0, 0, 0.1), motion(300, 300, 0.6)}, true},
        DismissCase{"guard_then_jump_sets_reference", {motion(0, 0, 0.5), motion(100, 0, 0.61)}, true},
        DismissCase{"after_reference_7px", {motion(10, 10, 0.7), motion(17, 10, 0.8)}, false},
        DismissCase{"after_reference_6px", {motion(10, 10, 0.7), motion(16, 10, 0.8)}, true},
        DismissCase{"after_reference_minus_7px_y", {motion(10, 10, 0.7), motion(10, 3, 0.8)}, false},
        DismissCase{"diagonal_6px_both_axes", {motion(10, 10, 0.7), motion(16, 16, 0.8)}, true},
        DismissCase{"jitter_within_6", {motion(50, 50, 1), motion(56, 44, 1.1), motion(44, 56, 1.2), motion(50, 50, 1.3)}, true},
        DismissCase{"drift_six_pixels", drift(6), true},
        DismissCase{"drift_seven_pixels", drift(7), false},
        DismissCase{"reference_at_corner", {motion(0, 0, 0.9), motion(7, 0, 1.0)}, false},
        DismissCase{"reference_never_moves", {motion(0, 0, 0.9), motion(5, 0, 1.0), motion(10, 0, 1.1)}, false},
        DismissCase{"far_off_window", {motion(-2147483647, 0, 1.0), motion(2147483647, 0, 1.1)}, false}),
    [](const auto& info) { return std::string(info.param.name); });

// Two monitors side by side, each with its own window: 1920 wide at (0, 0), then one at (1920, 0).
// The pointer crosses the border between them.
constexpr PointerPos LEFT{0, 0}, RIGHT{1920, 0};

// Local x = 3 in RIGHT becomes 1923 on the desktop, 7 px from 1916 in LEFT and so enough to
// dismiss.
Timed motion_in(PointerPos window, int x, int y, double t) {
  const PointerPos at = on_desktop(window, {x, y});
  return motion(at.x, at.y, t);
}

INSTANTIATE_TEST_SUITE_P(
    AcrossMonitors, Dismissal,
    ::testing::Values(
        DismissCase{"border_crossed_by_7px", {motion_in(LEFT, 1916, 500, 1.0), motion_in(RIGHT, 3, 500, 1.1)}, false},
        DismissCase{"border_crossed_by_6px", {motion_in(LEFT, 1916, 500, 1.0), motion_in(RIGHT, 2, 500, 1.1)}, true},
        DismissCase{"back_and_forth_within_6px",
                    {motion_in(RIGHT, 1, 300, 1.0), motion_in(LEFT, 1916, 304, 1.1), motion_in(RIGHT, 6, 297, 1.2)},
                    true},
        // The same window-local position on the other monitor is a move of a whole monitor's width.
        DismissCase{"same_local_position_other_monitor", {motion_in(LEFT, 5, 5, 1.0), motion_in(RIGHT, 5, 5, 1.1)}, false}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(Dismissal, DesktopPositionsAreHeldInRange) {
  EXPECT_EQ(on_desktop({1920, -40}, {12, 7}), (PointerPos{1932, -33}));
  // The sum, 2147484000, is 353 above the largest int and is held at that limit instead of
  // wrapping.
  EXPECT_EQ(on_desktop({2147483000, 0}, {1000, 0}).x, 2147483647);
  EXPECT_EQ(on_desktop({0, -2147483000}, {0, -1000}).y, -2147483647 - 1);
}

TEST(Dismissal, ReferenceIsTheFirstPositionAfterTheGuard) {
  DismissalWatch watch;
  watch.handle({Kind::Motion, 5, 5}, 0.6);
  EXPECT_FALSE(watch.mouse0);
  // At 0.6 exactly the guard still holds, so the motion above left no reference; this one, just
  // later, sets it.
  watch.handle({Kind::Motion, 100, 7}, 0.6000001);
  ASSERT_TRUE(watch.mouse0);
  EXPECT_EQ(*watch.mouse0, (PointerPos{100, 7}));
  watch.handle({Kind::Motion, 103, 9}, 2.0);
  EXPECT_EQ(*watch.mouse0, (PointerPos{100, 7}));
  EXPECT_TRUE(watch.running);
}

}  // namespace
}  // namespace gladewend
