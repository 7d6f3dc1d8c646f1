/*
 * Pins the wording of the single line that reports why no display could be reached. say turns one
 * Unreached into a phrase, and no_display_line puts the prefix in front and joins the phrases. The
 * table sends one phrase through both functions, while the last test passes ready-made phrases to
 * check the joining alone.
 */
#include "unreached.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <ostream>

namespace gladewend {
namespace {

// In the rows, only Why::Error carries an errno, and only NoSocket and Lookup carry a text; they
// pass 0 for the errno to get to it.
struct SayCase {
  Unreached u;
  const char* line;
};

void PrintTo(const SayCase& c, std::ostream* os) { *os << c.line; }

class Say : public ::testing::TestWithParam<SayCase> {};

// The exact words of each reason, as they end a start in one line.
TEST_P(Say, OneLinePerReason) { EXPECT_EQ(no_display_line({say(GetParam().u)}), GetParam().line); }

const std::string X = "the X display ':5'";

// ECONNREFUSED has a phrase of its own, while the other errno values follow "could not be
// reached:". EMFILE and ENFILE, the limits of the process and of the system, must read the same.
INSTANTIATE_TEST_SUITE_P(
    Table, Say,
    ::testing::Values(
        SayCase{{X, Why::Late}, "no display available: the X display ':5' did not answer within 5 s"},
        SayCase{{X, Why::NotAccepted},
                "no display available: the X display ':5' did not accept the connection within 5 s"},
        SayCase{{X, Why::Closed}, "no display available: the X display ':5' closed the connection without answering"},
        SayCase{{X, Why::NoSocket, 0, "/tmp/.X11-unix/X5"},
                "no display available: the X display ':5' has no socket at /tmp/.X11-unix/X5"},
        SayCase{{X, Why::Error, ECONNREFUSED}, "no display available: the X display ':5' refused the connection"},
        SayCase{{X, Why::Error, EMFILE},
                "no display available: the X display ':5' could not be reached: too many open files"},
        SayCase{{X, Why::Error, ENFILE},
                "no display available: the X display ':5' could not be reached: too many open files"},
        SayCase{{X, Why::Error, EACCES},
                "no display available: the X display ':5' could not be reached: permission denied"},
        SayCase{{"the X display 'nohost:0'", Why::Lookup, 0, "host 'nohost': Name or service not known"},
                "no display available: the X display 'nohost:0' could not be reached: host 'nohost': Name or service "
                "not known"},
        SayCase{{"the Wayland compositor on WAYLAND_SOCKET 7", Why::Late},
                "no display available: the Wayland compositor on WAYLAND_SOCKET 7 did not answer within 5 s"}));

// The prefix appears once, and the phrases keep the order they were passed in.
TEST(NoDisplayLine, NamesEveryAttempt) {
  EXPECT_EQ(no_display_line({"the Wayland compositor 'wayland-9' did not answer within 5 s",
                             "the X display ':5' refused the connection"}),
            "no display available: the Wayland compositor 'wayland-9' did not answer within 5 s, and the X display "
            "':5' refused the connection");
}

}  // namespace
}  // namespace gladewend
