#include "display_follower.h"

#include <gtest/gtest.h>

#include <string>

#include "counted_new.h"
#include "named_cases.h"

namespace gladewend {
namespace {

using gladewend::testing::allocations;

constexpr DisplayRect WIDE{0, 0, 1920, 1080}, SMALL{1920, 0, 1280, 720}, SMALL_MOVED{0, 1080, 1280, 720};

// One look at the displays: the rides forgotten first (a window that could not be opened, or
// went with its output), the displays then, and the change that follows.
struct Look {
  std::vector<int> forget;
  std::vector<DisplayRect> displays;
  RideChange want;
};

struct FollowCase {
  const char* name;
  std::vector<Look> looks;
  std::vector<DisplayRide> rides;  // after the last look
};

NAMED_TABLE(FollowDisplays, FollowCase);

TEST_P(FollowDisplays, KeepsOneRideIdPerDisplay) {
  DisplayFollower follower;
  for (std::size_t i = 0; i < GetParam().looks.size(); ++i) {
    const Look& look = GetParam().looks[i];
    for (int id : look.forget) follower.forget(id);
    EXPECT_EQ(follower.follow(look.displays), look.want) << "look " << i;
  }
  EXPECT_EQ(follower.rides(), GetParam().rides);
  // The same displays again, as the Wayland presenter looks at every frame: no change, and
  // nothing allocated for it.
  const long before = allocations.load();
  const RideChange again = follower.follow(GetParam().looks.back().displays);
  EXPECT_EQ(allocations.load() - before, 0);
  EXPECT_EQ(again, RideChange{});
}

NAMED_CASES(FollowDisplays, FollowCase,
    {"start_two_outputs", {{{}, {WIDE, SMALL}, {{}, {{0, WIDE}, {1, SMALL}}}}}, {{0, WIDE}, {1, SMALL}}},
    {"mirrored_outputs_share_one_ride",
               {{{}, {WIDE, SMALL, WIDE}, {{}, {{0, WIDE}, {1, SMALL}}}},
                {{}, {WIDE, WIDE}, {{1}, {}}}},
               {{0, WIDE}}},
    {"mirror_twin_takes_over_a_ride_gone_with_its_output",
               {{{}, {WIDE, WIDE}, {{}, {{0, WIDE}}}}, {{0}, {WIDE}, {{}, {{1, WIDE}}}}},
               {{1, WIDE}}},
    {"zero_area_outputs_are_no_displays",
               {{{}, {{1920, 0, 0, 1080}, WIDE, {0, 0, 1280, 0}}, {{}, {{0, WIDE}}}},
                {{}, {{0, 0, 0, 0}}, {}}},
               {{0, WIDE}}},
    {"output_gone_and_back_gets_a_new_ride",
               {{{}, {WIDE, SMALL}, {{}, {{0, WIDE}, {1, SMALL}}}},
                {{}, {WIDE}, {{1}, {}}},
                {{}, {SMALL, WIDE}, {{}, {{2, SMALL}}}}},
               {{0, WIDE}, {2, SMALL}}},
    {"every_output_off_keeps_the_rides",
               {{{}, {WIDE, SMALL}, {{}, {{0, WIDE}, {1, SMALL}}}}, {{}, {}, {}}},
               {{0, WIDE}, {1, SMALL}}},
    {"moved_output_is_a_new_display",
               {{{}, {WIDE, SMALL}, {{}, {{0, WIDE}, {1, SMALL}}}},
                {{}, {WIDE, SMALL_MOVED}, {{1}, {{2, SMALL_MOVED}}}}},
               {{0, WIDE}, {2, SMALL_MOVED}}},
    {"window_not_opened_is_tried_again",
               {{{}, {WIDE, SMALL}, {{}, {{0, WIDE}, {1, SMALL}}}}, {{1}, {WIDE, SMALL}, {{}, {{2, SMALL}}}}},
               {{0, WIDE}, {2, SMALL}}});

}  // namespace
}  // namespace gladewend
