#include "display_layout.h"

#include <gtest/gtest.h>

#include <string>

namespace gladewend {
namespace {

constexpr DisplayRect WIDE{0, 0, 1920, 1080}, SMALL{1920, 0, 1280, 720}, SMALL_MOVED{0, 1080, 1280, 720},
    SMALL_4K{1920, 0, 3840, 2160};

struct LayoutCase {
  const char* name;
  std::vector<DisplayRect> shown, displays;
  LayoutChange want;
};

void PrintTo(const LayoutCase& c, std::ostream* os) { *os << c.name; }

class FollowLayout : public ::testing::TestWithParam<LayoutCase> {};

TEST_P(FollowLayout, OpensAndClosesOnlyWhatChanged) {
  EXPECT_EQ(follow_layout(GetParam().shown, GetParam().displays), GetParam().want);
}

INSTANTIATE_TEST_SUITE_P(
    Table, FollowLayout,
    ::testing::Values(
        LayoutCase{"start_two_monitors", {}, {WIDE, SMALL}, {{}, {WIDE, SMALL}}},
        LayoutCase{"unchanged", {WIDE, SMALL}, {SMALL, WIDE}, {}},
        LayoutCase{"second_switched_off", {WIDE, SMALL}, {WIDE}, {{SMALL}, {}}},
        LayoutCase{"second_back", {WIDE}, {WIDE, SMALL}, {{}, {SMALL}}},
        LayoutCase{"second_moved_below", {WIDE, SMALL}, {WIDE, SMALL_MOVED}, {{SMALL}, {SMALL_MOVED}}},
        LayoutCase{"second_new_mode", {WIDE, SMALL}, {WIDE, SMALL_4K}, {{SMALL}, {SMALL_4K}}},
        LayoutCase{"mirrored_pair_one_ride", {}, {WIDE, WIDE}, {{}, {WIDE}}},
        LayoutCase{"no_display_left_keeps_the_rides", {WIDE, SMALL}, {}, {}},
        LayoutCase{"empty_rectangles_are_no_displays", {WIDE}, {{0, 0, 0, 0}, {5, 5, 100, 0}}, {}},
        LayoutCase{"empty_rectangle_beside_a_real_one", {WIDE, SMALL}, {WIDE, {3200, 0, 0, 720}}, {{SMALL}, {}}}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace gladewend
