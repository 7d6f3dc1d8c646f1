#include "options.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

namespace gladewend {
namespace {

struct OptionCase {
  std::vector<std::string> args;
  Mode mode;
  bool windowed;
  HackArgs hack = {};  // checked with Mode::Hack
};

const HackArgs ROOT{};
HackArgs window_id(std::optional<std::string> id) { return {HackArgs::Target::WindowId, std::move(id)}; }

void PrintTo(const OptionCase& c, std::ostream* os) {
  *os << "{";
  for (const auto& a : c.args) *os << " '" << a << "'";
  *os << " }";
}

class ReadOptions : public ::testing::TestWithParam<OptionCase> {};

TEST_P(ReadOptions, ChoosesTheMode) {
  const OptionCase& c = GetParam();
  const Options o = read_options(c.args);
  EXPECT_EQ(o.mode, c.mode);
  EXPECT_EQ(o.windowed, c.windowed);
  if (c.mode == Mode::Hack) {
    EXPECT_EQ(o.hack.target, c.hack.target);
    EXPECT_EQ(o.hack.id, c.hack.id);
  }
}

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
        OptionCase{{"--help=1"}, Mode::Saver, false},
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
        OptionCase{{"-window-id", "--root"}, Mode::Hack, false, window_id("--root")},
        OptionCase{{"-window-id", ""}, Mode::Hack, false, window_id("")},
        OptionCase{{"-window-id"}, Mode::Hack, false, window_id(std::nullopt)},
        OptionCase{{"-root", "-window-id", "5", "-window-id", "6"}, Mode::Hack, false, window_id("5")},
        OptionCase{{"-root", "--version"}, Mode::Version, false},
        OptionCase{{"--capture", "-root"}, Mode::Capture, false},
        OptionCase{{"--root=1"}, Mode::Saver, false},
        OptionCase{{"root"}, Mode::Saver, false},
        OptionCase{{"---root"}, Mode::Saver, false},
        OptionCase{{"-r"}, Mode::Saver, false},
        OptionCase{{"--window-id=0x1a00007"}, Mode::Saver, false},
        OptionCase{{"-windowid", "5"}, Mode::Saver, false},
        OptionCase{{"-window", "5"}, Mode::Saver, false}));

TEST(ReadOptions, CaptureTakesTheArgumentsAsTyped) {
  const Options o = read_options({"7", "--CAPTURE", "Shots", "640x360", "3"});
  EXPECT_EQ(o.capture, (CaptureArgs{"Shots", 3.0, 640, 360}));
}

TEST(ReadOptions, TheFirstCaptureOptionCounts) {
  EXPECT_EQ(read_options({"--capture", "--capture"}).capture.out_dir, "--capture");
  EXPECT_EQ(read_options({"--capture", "d", "--capture", "5"}).capture, (CaptureArgs{"d", 5.0, 1280, 720}));
}

struct IdleCase {
  std::vector<std::string> args;
  Mode mode;
  std::optional<std::string> minutes;  // checked with Mode::Idle
};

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
    if (c.mode == Mode::Idle) EXPECT_EQ(o.idle_minutes, c.minutes) << c.args[0];
  }
}

}  // namespace
}  // namespace gladewend
