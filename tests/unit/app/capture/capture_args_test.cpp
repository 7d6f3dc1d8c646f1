/*
 * Runs read_capture_args over tables of command lines and checks the CaptureArgs it returns. The
 * first table covers the directory, the size and the seconds, the second the --frames range with
 * its error text. Both rely on the same reading: the argument right after --capture is the
 * directory whatever it looks like, and the later ones are told apart by their form. Arguments
 * that fit no form are passed over without complaint, except for a bad value of --frames, which is
 * reported.
 */
#include "capture_args.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

namespace gladewend {
namespace {

struct CaptureCase {
  const char* name;
  std::vector<std::string> args;  // after the program's name
  CaptureArgs expected;
  // An index into `args`, counted from 0 without the program's name. It is 2 in
  // "before_capture_ignored", where the two arguments in front of the option must have no effect.
  std::size_t option_at = 0;  // where --capture stands in `args`
};

// GoogleTest finds this overload through the type's namespace and prints the case's name in its
// messages instead of a dump of the struct's bytes.
void PrintTo(const CaptureCase& c, std::ostream* os) { *os << c.name; }

class CaptureArguments : public ::testing::TestWithParam<CaptureCase> {};

TEST_P(CaptureArguments, AreClassifiedInOrder) {
  const CaptureCase& c = GetParam();
  const CaptureArgs got = read_capture_args(c.args, c.option_at);
  EXPECT_EQ(got.out_dir, c.expected.out_dir);
  EXPECT_DOUBLE_EQ(got.seconds, c.expected.seconds);
  EXPECT_EQ(got.w, c.expected.w);
  EXPECT_EQ(got.h, c.expected.h);
}

// Fields left at 14, 1280 and 720 are the defaults, so a row showing all three expects its extra
// arguments to be ignored. In "size_then_number", d is the directory, 640x360 sets both sides and
// 3 the seconds. Numbers may carry a sign, a point or an exponent, but must be finite and fill the
// whole argument. At 60 frames a second 1e18 seconds would be 6e19 frames, more than a 64-bit
// count holds, so that value is dropped and 14 stays.
INSTANTIATE_TEST_SUITE_P(
    Table, CaptureArguments,
    ::testing::Values(
        CaptureCase{"last_argument", {"--capture"}, {"capture", 14, 1280, 720}},
        CaptureCase{"directory_keeps_case", {"--CAPTURE", "Shots"}, {"Shots", 14, 1280, 720}},
        CaptureCase{"directory_like_option", {"--capture", "--version"}, {"--version", 14, 1280, 720}},
        CaptureCase{"directory_like_size", {"--capture", "1280x720"}, {"1280x720", 14, 1280, 720}},
        CaptureCase{"directory_like_number", {"--capture", "5"}, {"5", 14, 1280, 720}},
        CaptureCase{"size_then_number", {"--capture", "d", "640x360", "3"}, {"d", 3, 640, 360}},
        CaptureCase{"later_number_wins", {"--capture", "d", "5", "7"}, {"d", 7, 1280, 720}},
        CaptureCase{"later_size_wins", {"--capture", "d", "640x360", "800x600"}, {"d", 14, 800, 600}},
        CaptureCase{"capital_x", {"--capture", "d", "800X600"}, {"d", 14, 1280, 720}},
        CaptureCase{"signed_size", {"--capture", "d", "-640x360"}, {"d", 14, 1280, 720}},
        CaptureCase{"exponent", {"--capture", "d", "1e1"}, {"d", 10, 1280, 720}},
        CaptureCase{"number_forms", {"--capture", "d", "+2.5"}, {"d", 2.5, 1280, 720}},
        CaptureCase{"leading_point", {"--capture", "d", ".5"}, {"d", 0.5, 1280, 720}},
        CaptureCase{"trailing_point", {"--capture", "d", "3."}, {"d", 3, 1280, 720}},
        CaptureCase{"negative", {"--capture", "d", "-4"}, {"d", -4, 1280, 720}},
        CaptureCase{"before_capture_ignored", {"3", "640x360", "--capture", "d"}, {"d", 14, 1280, 720}, 2},
        CaptureCase{"options_after_dir_ignored", {"--capture", "d", "--version", "--windowed"}, {"d", 14, 1280, 720}},
        CaptureCase{"missing_height", {"--capture", "d", "640x"}, {"d", 14, 1280, 720}},
        CaptureCase{"missing_width", {"--capture", "d", "x360"}, {"d", 14, 1280, 720}},
        CaptureCase{"three_sides", {"--capture", "d", "1x2x3"}, {"d", 14, 1280, 720}},
        CaptureCase{"double_x", {"--capture", "d", "640xx360"}, {"d", 14, 1280, 720}},
        CaptureCase{"zero_size", {"--capture", "d", "0x0"}, {"d", 14, 1280, 720}},
        CaptureCase{"zero_width", {"--capture", "d", "0x720"}, {"d", 14, 1280, 720}},
        CaptureCase{"leading_zeros", {"--capture", "d", "0640x0360"}, {"d", 14, 640, 360}},
        CaptureCase{"size_beyond_int", {"--capture", "d", "99999999999x2"}, {"d", 14, 1280, 720}},
        CaptureCase{"non_ascii_digits", {"--capture", "d", "\xd9\xa3x4", "\xd9\xa3"}, {"d", 14, 1280, 720}},
        CaptureCase{"infinite_words", {"--capture", "d", "inf", "nan", "Infinity"}, {"d", 14, 1280, 720}},
        CaptureCase{"overflows_to_infinity", {"--capture", "d", "1e999"}, {"d", 14, 1280, 720}},
        CaptureCase{"frame_count_beyond_64_bits", {"--capture", "d", "1e18", "-1e18"}, {"d", 14, 1280, 720}},
        CaptureCase{"blanks_are_not_numbers", {"--capture", "d", " 5", "5 ", ""}, {"d", 14, 1280, 720}},
        CaptureCase{"bare_signs_and_points", {"--capture", "d", "-", ".", "e5", "5e", "1.2.3"}, {"d", 14, 1280, 720}}),
    [](const auto& info) { return std::string(info.param.name); });

struct FramesCase {
  const char* name;
  std::vector<std::string> args;  // after the program's name, --capture first
  std::optional<FrameRange> frames;
  // When this is true `frames` is empty; when both are unset, as in "none", no range was asked
  // for.
  bool error;                     // a one-line complaint instead of a range
};

void PrintTo(const FramesCase& c, std::ostream* os) { *os << c.name; }

class FramesOption : public ::testing::TestWithParam<FramesCase> {};

TEST_P(FramesOption, TakesTheRangeAfterIt) {
  const FramesCase& c = GetParam();
  const CaptureArgs got = read_capture_args(c.args, 0);
  EXPECT_EQ(got.frames, c.frames);
  // Compares only whether there is a complaint, not its wording; the text is printed if the two
  // disagree.
  EXPECT_EQ(!got.frames_error.empty(), c.error) << got.frames_error;
  if (c.error) {
    EXPECT_EQ(got.frames_error.find('\n'), std::string::npos);
  }
}

// The last --frames decides alone, for good or bad: x followed by 3-4 gives a range and no error,
// 3-4 followed by 4-3 an error and no range. In "directory_named_like_it" the word --frames is
// taken as the directory, which leaves 10-20 as an argument of no known form.
INSTANTIATE_TEST_SUITE_P(
    Table, FramesOption,
    ::testing::Values(
        FramesCase{"none", {"--capture", "d", "640x360", "3"}, std::nullopt, false},
        FramesCase{"range", {"--capture", "d", "--frames", "10-20"}, FrameRange{10, 20}, false},
        FramesCase{"any_case", {"--capture", "d", "--FRAMES", "10-20"}, FrameRange{10, 20}, false},
        FramesCase{"among_size_and_seconds", {"--capture", "d", "640x360", "--frames", "5-6", "3"}, FrameRange{5, 6}, false},
        FramesCase{"later_wins", {"--capture", "d", "--frames", "1-2", "--frames", "3-4"}, FrameRange{3, 4}, false},
        FramesCase{"later_good_mends_bad", {"--capture", "d", "--frames", "x", "--frames", "3-4"}, FrameRange{3, 4}, false},
        FramesCase{"later_bad_spoils_good", {"--capture", "d", "--frames", "3-4", "--frames", "4-3"}, std::nullopt, true},
        FramesCase{"backwards", {"--capture", "d", "--frames", "20-10"}, std::nullopt, true},
        FramesCase{"not_a_range", {"--capture", "d", "--frames", "2280"}, std::nullopt, true},
        FramesCase{"missing_value", {"--capture", "d", "--frames"}, std::nullopt, true},
        FramesCase{"directory_named_like_it", {"--capture", "--frames", "10-20"}, std::nullopt, false}),
    [](const auto& info) { return std::string(info.param.name); });

// The parameterized tests are registered as Table/FramesOption, so this plain test can use the
// bare suite name. The 7 behind the range shows that reading goes on after the option's value.
TEST(FramesOption, ValueIsNotTakenForSizeOrSeconds) {
  const CaptureArgs got = read_capture_args({"--capture", "d", "--frames", "1-2", "7"}, 0);
  EXPECT_DOUBLE_EQ(got.seconds, 7);
  // The outer parentheses are needed: the preprocessor would otherwise split the macro's arguments
  // at the comma inside the braces.
  EXPECT_EQ(got.frames, (FrameRange{1, 2}));
}

}  // namespace
}  // namespace gladewend
