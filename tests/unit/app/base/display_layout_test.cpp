/*
 * Feeds follow_layout the rectangles now shown and the displays now present, and compares the
 * change it returns with the one in the table: first what to close, then what to open.
 */
#include "display_layout.h"

#include <gtest/gtest.h>

#include <string>

#include "named_cases.h"

namespace gladewend {
namespace {

// SMALL_MOVED keeps the size of SMALL and SMALL_4K its origin, so a match on only one of the two
// would be noticed.
constexpr DisplayRect WIDE{0, 0, 1920, 1080}, SMALL{1920, 0, 1280, 720}, SMALL_MOVED{0, 1080, 1280, 720},
    SMALL_4K{1920, 0, 3840, 2160};

struct LayoutCase {
  const char* name;
  std::vector<DisplayRect> shown, displays;
  LayoutChange want;
};

NAMED_TABLE(FollowLayout, LayoutCase);

TEST_P(FollowLayout, OpensAndClosesOnlyWhatChanged) {
  EXPECT_EQ(follow_layout(GetParam().shown, GetParam().displays), GetParam().want);
}

// Order does not count, as "unchanged" swaps the pair. A rectangle without area is ignored: beside
// WIDE it lets SMALL close, but when no real display is left nothing closes.
NAMED_CASES(FollowLayout, LayoutCase,
    {"start_two_monitors", {}, {WIDE, SMALL}, {{}, {WIDE, SMALL}}},
    {"unchanged", {WIDE, SMALL}, {SMALL, WIDE}, {}},
    {"second_switched_off", {WIDE, SMALL}, {WIDE}, {{SMALL}, {}}},
    {"second_back", {WIDE}, {WIDE, SMALL}, {{}, {SMALL}}},
    {"second_moved_below", {WIDE, SMALL}, {WIDE, SMALL_MOVED}, {{SMALL}, {SMALL_MOVED}}},
    {"second_new_mode", {WIDE, SMALL}, {WIDE, SMALL_4K}, {{SMALL}, {SMALL_4K}}},
    {"mirrored_pair_one_ride", {}, {WIDE, WIDE}, {{}, {WIDE}}},
    {"no_display_left_keeps_the_rides", {WIDE, SMALL}, {}, {}},
    {"empty_rectangles_are_no_displays", {WIDE}, {{0, 0, 0, 0}, {5, 5, 100, 0}}, {}},
    {"empty_rectangle_beside_a_real_one", {WIDE, SMALL}, {WIDE, {3200, 0, 0, 720}}, {{SMALL}, {}}});

}  // namespace
}  // namespace gladewend
