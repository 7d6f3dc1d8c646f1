/*
 * Checks how command line arguments choose the mode, the windowed flag and the capture settings.
 * The table covers mode and flag for many argument lists, and the two plain tests cover what
 * follows --capture.
 */
#include "options.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace gladewend {
namespace {

struct OptionCase {
  std::vector<std::string> args;
  Mode mode;
  bool windowed;
};

void PrintTo(const OptionCase& c, std::ostream* os) {
  *os << "{";
  // The quotes make a leading space visible, as in ' --windowed'.
  for (const auto& a : c.args) *os << " '" << a << "'";
  *os << " }";
}

class ReadOptions : public ::testing::TestWithParam<OptionCase> {};

TEST_P(ReadOptions, ChoosesTheMode) {
  const OptionCase& c = GetParam();
  const Options o = read_options(c.args);
  EXPECT_EQ(o.mode, c.mode);
  EXPECT_EQ(o.windowed, c.windowed);
}

// Options match as whole words in any case, so --version=1 and --window count as unknown and are
// passed over. Capture wins over Version, and Version over Saver, in whichever order they stand;
// windowed is true only in Saver rows.
INSTANTIATE_TEST_SUITE_P(
    Entry, ReadOptions,
    ::testing::Values(
        OptionCase{{}, Mode::Saver, false},
        OptionCase{{"--version"}, Mode::Version, false},
        OptionCase{{"--VERSION"}, Mode::Version, false},
        OptionCase{{"--Version", "--windowed"}, Mode::Version, false},
        OptionCase{{"--windowed", "--version"}, Mode::Version, false},
        OptionCase{{"notes.txt", "42", "--version", "-x"}, Mode::Version, false},
        OptionCase{{"--version=1"}, Mode::Saver, false},
        OptionCase{{"-version"}, Mode::Saver, false},
        OptionCase{{"version"}, Mode::Saver, false},
        OptionCase{{"--windowed"}, Mode::Saver, true},
        OptionCase{{"--Windowed"}, Mode::Saver, true},
        OptionCase{{"a", "--WINDOWED", "b", "--windowed"}, Mode::Saver, true},
        OptionCase{{"--windowed=yes"}, Mode::Saver, false},
        OptionCase{{"-w"}, Mode::Saver, false},
        OptionCase{{"--window"}, Mode::Saver, false},
        OptionCase{{" --windowed"}, Mode::Saver, false},
        OptionCase{{"picture.png", "3"}, Mode::Saver, false},
        OptionCase{{"--capture"}, Mode::Capture, false},
        OptionCase{{"--CAPTURE", "Shots"}, Mode::Capture, false},
        OptionCase{{"--version", "--capture"}, Mode::Capture, false},
        OptionCase{{"--capture", "--version"}, Mode::Capture, false},
        OptionCase{{"--windowed", "--capture", "d"}, Mode::Capture, false}));

TEST(ReadOptions, CaptureTakesTheArgumentsAsTyped) {
  const Options o = read_options({"7", "--CAPTURE", "Shots", "640x360", "3"});
  // The 7 stands before the option and is not used, and the size may come before the number. The
  // folder keeps its capital S although the option itself is matched without regard to case.
  EXPECT_EQ(o.capture, (CaptureArgs{"Shots", 3.0, 640, 360}));
}

TEST(ReadOptions, TheFirstCaptureOptionCounts) {
  // Whatever follows the first --capture is an argument, even the same word again, which here
  // becomes the folder.
  EXPECT_EQ(read_options({"--capture", "--capture"}).capture.out_dir, "--capture");
  EXPECT_EQ(read_options({"--capture", "d", "--capture", "5"}).capture, (CaptureArgs{"d", 5.0, 1280, 720}));
}

}  // namespace
}  // namespace gladewend
