/*
 * Checks how a window's logical size becomes a pixel buffer and where in that buffer the outputs
 * lie. plan_buffer is given a logical size and a scale offer, and returns the buffer's pixels, its
 * integer scale, whether a viewport is used and the surface size. ride_places turns the outputs'
 * layout into rectangles in buffer pixels, written into a vector the caller keeps. Its test also
 * counts allocations, because a repeated look must reuse that vector's memory.
 */
#include "buffer_geometry.h"

#include <gtest/gtest.h>

#include <ostream>

#include "counted_new.h"

namespace gladewend {

// How failures print them: found by argument-dependent lookup, so in their own namespace.
void PrintTo(const Size& s, std::ostream* os) { *os << s.w << "x" << s.h; }
// Size comes before position, unlike the order of the members: {1280, 0, 1280, 720} prints as
// 1280x720+1280+0.
void PrintTo(const Rect& r, std::ostream* os) { *os << r.w << "x" << r.h << "+" << r.x << "+" << r.y; }
void PrintTo(const BufferPlan& p, std::ostream* os) {
  PrintTo(p.pixels, os);
  *os << " scale " << p.buffer_scale << (p.viewport ? " viewport " : " surface ");
  PrintTo(p.surface, os);
}

namespace {

using gladewend::testing::allocations;

// In the rows below, an offer gives the integer scale, the fractional scale in 120ths (180 is 1.5,
// 0 is none announced), whether a viewporter exists, then the output's logical size and its mode
// in real pixels. Empty braces stand for no known output.
struct PlanCase {
  const char* name;
  Size logical;
  ScaleOffer offer;
  BufferPlan want;
};

void PrintTo(const PlanCase& c, std::ostream* os) { *os << c.name; }

class PlanBuffer : public ::testing::TestWithParam<PlanCase> {};

TEST_P(PlanBuffer, DrawsTheRealPixels) { EXPECT_EQ(plan_buffer(GetParam().logical, GetParam().offer), GetParam().want); }

constexpr Size FHD{1920, 1080}, HD{1280, 720};

INSTANTIATE_TEST_SUITE_P(
    Table, PlanBuffer,
    ::testing::Values(
        PlanCase{"scale_1", FHD, {1, 0, true, FHD, FHD}, {FHD, 1, false, FHD}},
        PlanCase{"integer_2_divides_evenly", {960, 540}, {2, 0, true, Size{960, 540}, FHD}, {FHD, 2, false, {960, 540}}},
        // 1280 / 3 = 426.7: the compositor's window of 426 or 427 logical pixels, at its real size.
        PlanCase{"odd_scale_3_floored", {426, 240}, {3, 0, true, Size{426, 240}, HD}, {{1278, 720}, 3, false, {426, 240}}},
        PlanCase{"odd_scale_3_rounded_up", {427, 240}, {3, 360, true, Size{427, 240}, HD}, {{1281, 720}, 3, false, {427, 240}}},
        PlanCase{"odd_scale_3_exact_mode", {427, 240}, {3, 360, true, Size{427, 240}, Size{1281, 720}},
                 {{1281, 720}, 3, false, {427, 240}}},
        // 1.5 announced as integer 2: 2560 x 1440 before, the output's own 1920 x 1080 now.
        PlanCase{"fractional_1_5_full_screen", HD, {2, 180, true, HD, FHD}, {FHD, 1, true, HD}},
        PlanCase{"fractional_1_5_before_its_scale", HD, {2, 0, true, HD, FHD}, {FHD, 1, true, HD}},
        PlanCase{"fractional_1_5_no_viewporter", HD, {2, 180, false, HD, FHD}, {{2560, 1440}, 2, false, HD}},
        PlanCase{"kwin_2880_at_1_5", FHD, {2, 180, true, FHD, Size{2880, 1620}}, {{2880, 1620}, 1, true, FHD}},
        // 1366 / 1.5 = 910.7, which the compositor rounds up or down.
        PlanCase{"fractional_rounded_down", {910, 512}, {2, 180, true, Size{910, 512}, Size{1366, 768}},
                 {{1365, 768}, 1, true, {910, 512}}},
        PlanCase{"fractional_rounded_up", {911, 512}, {2, 180, true, Size{911, 512}, Size{1366, 768}},
                 {{1366, 768}, 1, true, {911, 512}}},
        PlanCase{"fractional_window", {1100, 640}, {2, 180, true, {}, {}}, {{1650, 960}, 1, true, {1100, 640}}},
        PlanCase{"fractional_1_25_rounds", {1101, 641}, {2, 150, true, {}, {}}, {{1376, 801}, 1, true, {1101, 641}}},
        PlanCase{"window_without_fraction", {1100, 640}, {2, 0, true, {}, {}}, {{2200, 1280}, 2, false, {1100, 640}}},
        PlanCase{"quarter_turned_output", {720, 1280}, {2, 180, true, Size{720, 1280}, FHD},
                 {{1080, 1920}, 1, true, {720, 1280}}},
        // A kiosk's window over two outputs is not either output's: the scale makes its pixels.
        PlanCase{"window_wider_than_output", {2560, 720}, {1, 0, true, HD, HD}, {{2560, 720}, 1, false, {2560, 720}}},
        PlanCase{"unknown_mode", HD, {2, 0, true, HD, Size{0, 0}}, {{2560, 1440}, 2, false, HD}},
        PlanCase{"scale_0_taken_as_1", HD, {0, 0, false, {}, {}}, {HD, 1, false, HD}}));

// The window and the outputs are in logical units, pixels is the buffer's size, and the wanted
// rectangles are in buffer pixels.
struct PlacesCase {
  const char* name;
  Size window, pixels;
  std::vector<Rect> outputs;
  std::vector<Rect> want;
};

void PrintTo(const PlacesCase& c, std::ostream* os) { *os << c.name; }

class RidePlaces : public ::testing::TestWithParam<PlacesCase> {};

TEST_P(RidePlaces, OneRidePerOutputInsideTheWindow) {
  std::vector<Rect> places{{1, 2, 3, 4}};  // what a look before left
  // The vector starts with a stale rectangle, so appending without clearing it would fail the
  // comparison.
  ride_places(GetParam().window, GetParam().pixels, GetParam().outputs, places);
  EXPECT_EQ(places, GetParam().want);
  // Every frame looks again, into the same memory: nothing is allocated for it.
  const long before = allocations.load();
  // The same input needs no more room than the first call made, so any allocation here comes from
  // growing the vector or from a temporary.
  ride_places(GetParam().window, GetParam().pixels, GetParam().outputs, places);
  EXPECT_EQ(allocations.load() - before, 0);
  EXPECT_EQ(places, GetParam().want);
}

// Two 1280 x 720 outputs side by side, as a kiosk compositor with two outputs lays them.
constexpr Rect LEFT{0, 0, 1280, 720}, RIGHT{1280, 0, 1280, 720};

// Places are measured from the layout's top left corner. In the uneven kiosk that corner is
// (-1920, 0), so the output at x = 1920 lands at 3840 and its y stays 100. At scale 2 the factor
// is 5120 / 2560, which moves x = 1280 to 2560. A window that matches one output, is not sized yet
// or has no outputs gets a single place covering the whole buffer.
INSTANTIATE_TEST_SUITE_P(
    Table, RidePlaces,
    ::testing::Values(
        PlacesCase{"one_output", HD, HD, {LEFT}, {LEFT}},
        PlacesCase{"own_output_of_two", FHD, FHD, {{0, 0, 1920, 1080}, {1920, 0, 1280, 720}}, {{0, 0, 1920, 1080}}},
        PlacesCase{"kiosk_side_by_side", {2560, 720}, {2560, 720}, {LEFT, RIGHT}, {LEFT, RIGHT}},
        PlacesCase{"kiosk_layout_not_at_origin_uneven", {5120, 1080}, {5120, 1080},
                   {{1920, 100, 1280, 720}, {-1920, 0, 1920, 1080}}, {{3840, 100, 1280, 720}, {0, 0, 1920, 1080}}},
        PlacesCase{"kiosk_at_scale_2", {2560, 720}, {5120, 1440}, {LEFT, RIGHT}, {{0, 0, 2560, 1440}, {2560, 0, 2560, 1440}}},
        PlacesCase{"kiosk_stacked", {1280, 1440}, {1280, 1440}, {{0, 720, 1280, 720}, LEFT}, {{0, 720, 1280, 720}, LEFT}},
        PlacesCase{"mirrored_outputs", HD, HD, {LEFT, LEFT}, {LEFT}},
        PlacesCase{"switched_off_output_ignored", HD, HD, {LEFT, {1280, 0, 0, 0}}, {LEFT}},
        PlacesCase{"not_yet_sized_window", {0, 0}, HD, {LEFT, RIGHT}, {LEFT}},
        PlacesCase{"no_outputs", {1100, 640}, {1100, 640}, {}, {{0, 0, 1100, 640}}}));

}  // namespace
}  // namespace gladewend
