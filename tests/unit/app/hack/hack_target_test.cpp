/*
 * Checks how the window to draw on is chosen from the command line and the daemon's window id, and
 * how a bad id is reported. A valid choice is compared as a HackTarget; a bad one must throw a
 * Failure, whose status and text expect_failure examines.
 */
#include "hack_target.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "failure.h"

namespace gladewend {
namespace {

const HackArgs ROOT{};
HackArgs window_id(std::optional<std::string> id) { return {HackArgs::Target::WindowId, std::move(id)}; }

// An empty daemon value counts like an absent one and gives the default target. Ids may be
// hexadecimal with 0x or decimal.
TEST(HackTarget, RootTakesTheDaemonsWindowOrTheRootWindow) {
  EXPECT_EQ(hack_target(ROOT, nullptr), HackTarget{});
  EXPECT_EQ(hack_target(ROOT, ""), HackTarget{});
  EXPECT_EQ(hack_target(ROOT, "0x1a00007"), HackTarget{0x1a00007});
  EXPECT_EQ(hack_target(ROOT, "4242"), HackTarget{4242});
}

TEST(HackTarget, AWindowIdOptionOverridesTheDaemonsWindow) {
  EXPECT_EQ(hack_target(window_id("0x42"), "0x1a00007"), HackTarget{0x42});
  EXPECT_EQ(hack_target(window_id("66"), nullptr), HackTarget{66});
}

// Each failure names what was wrong and where it came from, and ends with status 2 when the
// command line is at fault, else 1. The command line's are the very lines read_options refuses.
void expect_failure(const HackArgs& args, const char* daemon_window, const std::string& needle) {
  try {
    hack_target(args, daemon_window);
    ADD_FAILURE() << "no failure; expected one mentioning " << needle;
  } catch (const Failure& f) {
    EXPECT_EQ(f.status, args.target == HackArgs::Target::WindowId ? USAGE_STATUS : 1);
    // Without a command line error value_or compares the text with itself, so this line only binds
    // failures that window_id_error reports too.
    EXPECT_EQ(window_id_error(args).value_or(f.what()), f.what());
    EXPECT_NE(std::string(f.what()).find(needle), std::string::npos) << f.what();
    EXPECT_EQ(std::string(f.what()).find('\n'), std::string::npos) << f.what();
  }
}

// A bad -window-id fails even beside a valid daemon window; there is no falling back. The argument
// after the option is taken as its value, even -root, and a single space is malformed, unlike the
// empty string.
TEST(HackTarget, MissingOrMalformedIdsFailWithTheirText) {
  expect_failure(window_id(std::nullopt), nullptr, "-window-id needs an X window id");
  expect_failure(window_id(""), nullptr, "bad X window id '' after -window-id");
  expect_failure(window_id("0xZZ"), "0x1a00007", "bad X window id '0xZZ' after -window-id");
  expect_failure(window_id("-root"), nullptr, "'-root'");
  expect_failure(ROOT, "0x1a0000z", "bad X window id '0x1a0000z' in XSCREENSAVER_WINDOW");
  expect_failure(ROOT, " ", "in XSCREENSAVER_WINDOW");
}

}  // namespace
}  // namespace gladewend
