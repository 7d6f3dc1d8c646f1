/*
 * Checks how a command line becomes an Options value: the mode, the settings shared by the modes,
 * and the error text. Tables cover the choice of mode and the shared options; single tests cover
 * capture, idle and the refusals. Options that take a value claim the next argument before it can
 * count as an option itself, which many of the cases depend on. A line that cannot be used still
 * returns an Options, with its error filled in.
 */
#include "options.h"

#include <gtest/gtest.h>

#include <optional>
#include <ostream>
#include <string>
#include <utility>
#include <vector>

#include "idle_time.h"

namespace gladewend {
namespace {

struct OptionCase {
  std::vector<std::string> args;
  Mode mode;
  bool windowed;
  HackArgs hack = {};  // checked with Mode::Hack
};

const HackArgs ROOT{};
// No value stands for -window-id as the last argument.
HackArgs window_id(std::optional<std::string> id) { return {HackArgs::Target::WindowId, std::move(id)}; }

// Shows the arguments in a failure report, each in quotes so that spaces and empty ones can be
// seen.
void PrintTo(const OptionCase& c, std::ostream* os) {
  *os << "{";
  for (const auto& a : c.args) *os << " '" << a << "'";
  *os << " }";
}

class ReadOptions : public ::testing::TestWithParam<OptionCase> {};

TEST_P(ReadOptions, ChoosesTheMode) {
  const OptionCase& c = GetParam();
  const Options o = read_options(c.args);
  EXPECT_EQ(o.error, "");
  EXPECT_EQ(o.mode, c.mode);
  // The flag holds for the saver alone: with --windowed and --version it must be false.
  EXPECT_EQ(o.windowed, c.windowed);
  // In other modes the target has no meaning, and the cases leave it at its default.
  if (c.mode == Mode::Hack) {
    EXPECT_EQ(o.hack.target, c.hack.target);
    EXPECT_EQ(o.hack.id, c.hack.id);
  }
}

// The mode does not depend on the order of the options: capture goes before version, version
// before help, and help before hack mode. Of several window ids the first counts, so 5 wins over
// 6. Names match whole and in any case, but not every option has a one-dash form: -version is no
// option, while -root and --root are the same. The --version after -visual is that option's value
// and changes nothing.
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
        OptionCase{{"--windowed", "--capture", "d"}, Mode::Capture, false},
        // Help: whole arguments, any case; version and capture come first.
        OptionCase{{"--help"}, Mode::Help, false},
        OptionCase{{"-h"}, Mode::Help, false},
        OptionCase{{"-H"}, Mode::Help, false},
        OptionCase{{"--HELP", "--windowed"}, Mode::Help, false},
        OptionCase{{"-root", "--help"}, Mode::Help, false},
        OptionCase{{"--help", "--version"}, Mode::Version, false},
        OptionCase{{"-h", "--capture"}, Mode::Capture, false},
        OptionCase{{"-help"}, Mode::Saver, false},
        OptionCase{{"help"}, Mode::Saver, false},
        OptionCase{{"-hh"}, Mode::Saver, false},
        // Hack mode: -root and --root alike, and the window id as typed right after its option.
        OptionCase{{"-root"}, Mode::Hack, false, ROOT},
        OptionCase{{"--root"}, Mode::Hack, false, ROOT},
        OptionCase{{"-ROOT", "-root"}, Mode::Hack, false, ROOT},
        OptionCase{{"--windowed", "-root"}, Mode::Hack, false, ROOT},
        OptionCase{{"-window-id", "0x1a00007"}, Mode::Hack, false, window_id("0x1a00007")},
        OptionCase{{"--window-id", "27262983"}, Mode::Hack, false, window_id("27262983")},
        OptionCase{{"--Window-ID", "0X1A00007"}, Mode::Hack, false, window_id("0X1A00007")},
        OptionCase{{"-root", "-window-id", "5", "-window-id", "6"}, Mode::Hack, false, window_id("5")},
        OptionCase{{"-root", "--version"}, Mode::Version, false},
        OptionCase{{"--capture", "-root"}, Mode::Capture, false},
        OptionCase{{"root"}, Mode::Saver, false},
        OptionCase{{"---root"}, Mode::Saver, false},
        OptionCase{{"-r"}, Mode::Saver, false},
        OptionCase{{"-windowid", "5"}, Mode::Saver, false},
        // The daemons' hacks take -window for a window of their own: the windowed ride.
        OptionCase{{"-window"}, Mode::Saver, true},
        OptionCase{{"-WINDOW", "5"}, Mode::Saver, true},
        OptionCase{{"-window", "-root"}, Mode::Hack, false, ROOT},
        // The hacks' usual options and the painting change no mode, and their values are no options.
        OptionCase{{"-delay", "20000", "-fps", "-install", "-visual", "--version", "-mono"}, Mode::Saver, false},
        OptionCase{{"--plate", "--windowed"}, Mode::Saver, false},
        OptionCase{{"-plate", "a.png", "-window-id", "0x5"}, Mode::Hack, false, window_id("0x5")},
        OptionCase{{"-delay", "66666", "-fps", "-root"}, Mode::Hack, false, ROOT}));

struct SharedCase {
  std::vector<std::string> args;
  std::optional<std::string> plate;
  RideSettings ride;
  // Says only whether there is a complaint; its wording is checked in
  // RefusesACommandLineItCannotUse.
  bool error = false;
};
void PrintTo(const SharedCase& c, std::ostream* os) {
  *os << "{";
  for (const auto& a : c.args) *os << " '" << a << "'";
  *os << " }";
}

class SharedOptions : public ::testing::TestWithParam<SharedCase> {};

// These settings are read whatever the mode, so the mode is not checked here.
TEST_P(SharedOptions, AreReadWhereverTheyStand) {
  const SharedCase& c = GetParam();
  const Options o = read_options(c.args);
  EXPECT_EQ(o.plate, c.plate);
  EXPECT_EQ(o.ride.delay_us, c.ride.delay_us);
  EXPECT_EQ(o.ride.show_fps, c.ride.show_fps);
  EXPECT_EQ(!o.error.empty(), c.error) << o.error;
}

// For --plate and -delay the last one counts, and a good later value clears the complaint about an
// earlier one. Delays are held between 33333 and 250000 microseconds: 0 gives 33333 and 9000000
// gives 250000. A value that is no number is refused and leaves 33333, even after a valid 66666.
// The -fps after -visual is its value, so the display stays off.
INSTANTIATE_TEST_SUITE_P(
    Entry, SharedOptions,
    ::testing::Values(
        SharedCase{{}, std::nullopt, {}},
        SharedCase{{"--plate", "My Photo.JPG"}, "My Photo.JPG", {}},
        SharedCase{{"-PLATE", "a.png", "-plate", "b.png"}, "b.png", {}},
        SharedCase{{"-root", "-plate", "/x/y.png"}, "/x/y.png", {}},
        SharedCase{{"--plate"}, std::nullopt, {}, true},
        SharedCase{{"--plate", ""}, std::nullopt, {}, true},
        SharedCase{{"--plate", "", "--plate", "c.png"}, "c.png", {}},
        SharedCase{{"-delay", "66666"}, std::nullopt, {66666, false}},
        SharedCase{{"--delay", "66666", "-delay", "100000"}, std::nullopt, {100000, false}},
        SharedCase{{"-delay", "0"}, std::nullopt, {33333, false}},
        SharedCase{{"-delay", "9000000"}, std::nullopt, {250000, false}},
        // Not a number: refused. The last -delay counts, with its complaint or none.
        SharedCase{{"-delay", "slow"}, std::nullopt, {33333, false}, true},
        SharedCase{{"-delay", "66666", "-delay", "x"}, std::nullopt, {33333, false}, true},
        SharedCase{{"-delay", "x", "-delay", "66666"}, std::nullopt, {66666, false}},
        SharedCase{{"-delay"}, std::nullopt, {33333, false}, true},
        SharedCase{{"-fps"}, std::nullopt, {33333, true}},
        SharedCase{{"-FPS", "--fps"}, std::nullopt, {33333, true}},
        SharedCase{{"fps", "-f"}, std::nullopt, {}},
        SharedCase{{"-visual", "-fps", "-install", "-mono"}, std::nullopt, {}},
        SharedCase{{"-root", "-visual", "0x21", "-delay", "40000", "-fps"}, std::nullopt, {40000, true}}));

// Capture keeps its folder right after the option; the shared options and their values are
// taken out before it is read.
TEST(ReadOptions, CaptureIgnoresTheSharedOptions) {
  // With the plate, the delay and -fps taken out, --capture shots 640x360 2 remains, so shots is
  // the folder although -delay came right after --capture.
  const Options o = read_options({"--plate", "p.png", "--capture", "-delay", "5", "shots", "-fps", "640x360", "2"});
  EXPECT_EQ(o.mode, Mode::Capture);
  EXPECT_EQ(o.capture, (CaptureArgs{"shots", 2.0, 640, 360}));
  EXPECT_EQ(o.plate, "p.png");
}

TEST(ReadOptions, CaptureTakesTheArgumentsAsTyped) {
  // The 7 stands before --CAPTURE and is not read as the length; the 3 after it is.
  const Options o = read_options({"7", "--CAPTURE", "Shots", "640x360", "3"});
  EXPECT_EQ(o.capture, (CaptureArgs{"Shots", 3.0, 640, 360}));
}

TEST(ReadOptions, TheFirstCaptureOptionCounts) {
  // The argument after the first --capture is the folder, even when it is another --capture.
  EXPECT_EQ(read_options({"--capture", "--capture"}).capture.out_dir, "--capture");
  // Further on, a second --capture is passed over and the 5 after it still sets the seconds. The
  // size falls back to 1280 by 720.
  EXPECT_EQ(read_options({"--capture", "d", "--capture", "5"}).capture, (CaptureArgs{"d", 5.0, 1280, 720}));
}

struct IdleCase {
  std::vector<std::string> args;
  Mode mode;
  // The text as typed, not yet parsed; empty when nothing follows --idle.
  std::optional<std::string> minutes;  // checked with Mode::Idle
};

// Version, hack and capture each win over --idle, wherever it stands. What follows --idle is its
// value even when it looks like an option, so --windowed is kept as the time. Unlike -root, --idle
// has no form with one dash.
TEST(ReadOptions, IdleTakesTheNextArgumentAsTypedAndYieldsToTheOthers) {
  const IdleCase cases[] = {
      {{"--idle", "5"}, Mode::Idle, "5"},
      {{"x", "--IDLE", "0.05", "--windowed"}, Mode::Idle, "0.05"},
      {{"--idle"}, Mode::Idle, std::nullopt},
      {{"--idle", "--windowed"}, Mode::Idle, "--windowed"},
      {{"--idle", "5", "--version"}, Mode::Version, std::nullopt},
      {{"--idle", "5", "-root"}, Mode::Hack, std::nullopt},
      {{"--capture", "d", "--idle", "5"}, Mode::Capture, std::nullopt},
      {{"--idle=5"}, Mode::Saver, std::nullopt},
      {{"-idle", "5"}, Mode::Saver, std::nullopt},
  };
  for (const IdleCase& c : cases) {
    const Options o = read_options(c.args);
    EXPECT_EQ(o.mode, c.mode) << c.args[0];
    // Other modes make no promise about the minutes, so they are compared for idle only.
    if (c.mode == Mode::Idle) {
      EXPECT_EQ(o.idle_minutes, c.minutes) << c.args[0];
    }
  }
}

TEST(ReadOptions, EachRideOfTheIdleModeGetsTheOtherArguments) {
  // Only the first --idle and its value are taken out; the second pair stays, in the order typed.
  // This is the raw remainder, unlike the list ride_arguments builds from parsed settings.
  EXPECT_EQ(read_options({"--plate", "a.png", "--Idle", "5", "-fps", "--idle", "2"}).idle_ride_args,
            (std::vector<std::string>{"--plate", "a.png", "-fps", "--idle", "2"}));
  // A lone --idle has no value to take out and leaves nothing behind.
  EXPECT_EQ(read_options({"--idle"}).idle_ride_args, std::vector<std::string>{});
}

// A command line that cannot be used gets one line naming what is wrong; the entry ends with it.
TEST(ReadOptions, RefusesACommandLineItCannotUse) {
  // Each needle is a part of the expected line, which quotes the option in the spelling that was
  // typed. An option that needs a value must get it as the next argument, not after an equals
  // sign. Of two mistakes the first is reported: -delay=5 hides the missing plate. For the idle
  // time the whole text of bad_idle_time is expected, so both places keep the same wording.
  const std::pair<std::vector<std::string>, std::string> cases[] = {
      {{"--plate=a.png"}, "'--plate=a.png' is not understood: give --plate its value as the next argument"},
      {{"x", "--IDLE=5"}, "'--IDLE=5' is not understood: give --IDLE its value"},
      {{"-fps=1"}, "'-fps=1' is not understood: -fps takes no value"},
      {{"--root=1"}, "--root takes no value"},
      {{"--help=1"}, "--help takes no value"},
      {{"--window-id=0x1a00007"}, "give --window-id its value"},
      {{"-delay=5", "--plate"}, "'-delay=5'"},  // the first complaint
      {{"--capture", "d", "--frames=1-2"}, "'--frames=1-2'"},
      {{"--capture", "d", "--frames", "9-2"}, "bad frame range '9-2'"},
      {{"--plate"}, "--plate needs the painting's file"},
      {{"-delay"}, "-delay needs a whole number of microseconds"},
      {{"-delay", "slow", "-fps"}, "-delay 'slow' is not a whole number"},
      {{"-window-id"}, "-window-id needs an X window id"},
      {{"-window-id", "--root"}, "bad X window id '--root' after -window-id"},
      {{"--idle"}, bad_idle_time(std::nullopt)},
      {{"--idle", "soon"}, bad_idle_time("soon")},
  };
  for (const auto& [args, needle] : cases) {
    const std::string error = read_options(args).error;
    EXPECT_NE(error.find(needle), std::string::npos) << args[0] << ": " << error;
    // The error is printed as one line, so no value may bring a line break into it.
    EXPECT_EQ(error.find('\n'), std::string::npos) << error;
  }
}

// The entry's own options keep ignoring their other forms; capture's folder and an option's
// value are taken as typed, whatever they look like.
TEST(ReadOptions, LeavesWhatItTakesAsTypedAlone) {
  // These forms are neither obeyed nor refused: --version=1 leaves the mode at saver.
  EXPECT_EQ(read_options({"--version=1", "--windowed=yes", "--capture=x"}).error, "");
  // Right after --capture this is the folder's name, so the equals sign brings no complaint. A
  // plain -fps in that place would have been taken out first, as a shared option.
  const Options capture = read_options({"--capture", "--plate=x", "-fps"});
  EXPECT_EQ(capture.error, "");
  EXPECT_EQ(capture.capture.out_dir, "--plate=x");
  // The value of --plate is claimed first, so -fps=1 is a file name here and not a malformed
  // option.
  const Options plate = read_options({"--plate", "-fps=1", "--idle", "2"});
  EXPECT_EQ(plate.error, "");
  EXPECT_EQ(plate.plate, "-fps=1");
  // Two minutes are 2 * 60000 ms, which shows that --idle is still read after the odd plate name.
  EXPECT_EQ(plate.idle_ms, 120000u);
}

}  // namespace
}  // namespace gladewend
