/*
 * Runs an idle clock through scripted looks and checks each verdict: whether to start a ride now,
 * and how many milliseconds to wait before looking again. The clock remembers earlier looks, so
 * the order within a case matters, and each case gets a clock of its own.
 */
#include "idle_clock.h"

#include <gtest/gtest.h>

#include <vector>

namespace gladewend {
namespace {

// One look at the clock: what the session answered, and what the clock must say.
struct Look {
  std::uint64_t idle_ms;
  bool ride_running;
  bool inhibited;
  IdleVerdict verdict;
};

struct ClockCase {
  const char* name;
  std::vector<Look> looks;
};

void PrintTo(const ClockCase& c, std::ostream* os) { *os << c.name; }

class IdleClockLooks : public ::testing::TestWithParam<ClockCase> {};

// The wait once the limit is reached, when no remaining time is left to count down.
constexpr int RE = IdleClock::RECHECK_MS;

// Below the limit the wait is what remains: 3000 - 1200 = 1800. After a start, further idle time
// starts nothing until a look falls below the limit again. An inhibitor or a running ride holds a
// start back without using up the stretch, so the ride starts at the first free look.
TEST_P(IdleClockLooks, StartsOneRidePerIdleStretch) {
  IdleClock clock(3000);
  int n = 0;
  for (const Look& l : GetParam().looks) {
    EXPECT_EQ(clock.look(l.idle_ms, l.ride_running, l.inhibited), l.verdict) << "look " << n;
    ++n;
  }
}

INSTANTIATE_TEST_SUITE_P(
    IdleClock, IdleClockLooks,
    ::testing::Values(
        ClockCase{"waits_out_the_rest_then_starts",
                  {{0, false, false, {false, 3000}}, {1200, false, false, {false, 1800}},
                   {3000, false, false, {true, RE}}}},
        ClockCase{"input_meanwhile_waits_again",
                  {{2000, false, false, {false, 1000}}, {400, false, false, {false, 2600}}}},
        ClockCase{"no_second_ride_while_idle_goes_on",
                  {{3000, false, false, {true, RE}}, {4000, true, false, {false, RE}},
                   {5000, false, false, {false, RE}}, {9000, false, false, {false, RE}}}},
        ClockCase{"input_after_a_ride_allows_the_next",
                  {{3100, false, false, {true, RE}}, {200, false, false, {false, 2800}},
                   {3000, false, false, {true, RE}}}},
        ClockCase{"an_inhibitor_holds_it_back_until_released",
                  {{3000, false, true, {false, RE}}, {4000, false, true, {false, RE}},
                   {5000, false, false, {true, RE}}}},
        ClockCase{"never_beside_a_running_ride",
                  {{200, true, false, {false, 2800}}, {3500, true, false, {false, RE}},
                   {3600, false, false, {true, RE}}}},
        ClockCase{"a_limit_long_passed_at_the_first_look_starts_at_once",
                  {{600000, false, false, {true, RE}}}}));

}  // namespace
}  // namespace gladewend
