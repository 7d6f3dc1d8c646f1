/*
 * Checks what an idle session passes to each ride it starts. A typed command line goes through
 * read_options, and ride_arguments builds a new argument list from the parsed plate and settings,
 * so spelling, order and repeats of the original do not carry over.
 */
#include "ride_args.h"

#include <gtest/gtest.h>

#include "named_cases.h"
#include "options.h"

namespace gladewend {
namespace {

// From the command line as typed to the arguments of each ride: what shapes the ride goes
// along, wherever it stood; --idle, its time and what the saver would ignore do not.
struct ForwardCase {
  const char* name;
  std::vector<std::string> typed;
  std::vector<std::string> ride;
};
NAMED_TABLE(RideArguments, ForwardCase);

TEST_P(RideArguments, CarryEveryOptionThatShapesTheRideAndNeverIdle) {
  const ForwardCase& c = GetParam();
  const Options o = read_options(c.typed);
  // A line read as another mode or with an error would make the comparison below meaningless.
  ASSERT_EQ(o.mode, Mode::Idle);
  ASSERT_EQ(o.error, "");
  const std::optional<std::filesystem::path> plate = o.plate ? std::optional<std::filesystem::path>(*o.plate) : std::nullopt;
  EXPECT_EQ(ride_arguments(plate, o.ride), c.ride);
}

// The result has a fixed order, plate, delay, fps, in lower case with one dash for the last two. A
// delay of 10 is raised to 33333, the default, and so is left out. After --plate, -fps is a file
// name and does not turn the display on.
NAMED_CASES(
    RideArguments, ForwardCase,
    {"nothing_chosen", {"--idle", "5"}, {}},
    {"plate_before_time", {"--idle", "--plate", "red.png", "0.02"}, {"--plate", "red.png"}},
    {"plate_after_time", {"--idle", "0.02", "-plate", "red.png"}, {"--plate", "red.png"}},
    {"later_plate_wins", {"--plate", "a.png", "--idle", "1", "--PLATE", "b.jpg"}, {"--plate", "b.jpg"}},
    {"plate_that_looks_like_an_option", {"--idle", "1", "--plate", "-fps"}, {"--plate", "-fps"}},
    {"plate_folder", {"--idle", "1", "--plate", "/home/u/Pictures/"}, {"--plate", "/home/u/Pictures/"}},
    {"fps", {"-FPS", "--idle", "1"}, {"-fps"}},
    {"delay", {"--idle", "1", "-delay", "50000"}, {"-delay", "50000"}},
    {"delay_clamped_as_the_ride_would", {"--idle", "1", "--delay", "10"}, {}},
    {"all_together", {"-fps", "--plate", "p.png", "--idle", "2", "-delay", "100000"},
     {"--plate", "p.png", "-delay", "100000", "-fps"}},
    {"second_idle_not_forwarded", {"--idle", "0.02", "--idle", "0.03"}, {}},
    {"other_arguments_dropped", {"--idle", "1", "--windowed", "junk", "-install", "-visual", "default"}, {}});

}  // namespace
}  // namespace gladewend
