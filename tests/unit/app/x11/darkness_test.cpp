/*
 * Checks is_dark against hand-made display states, without an X server. A state joins the screen
 * saver flag, the monitors' power level and a list of window sights.
 */
#include "darkness.h"

#include <gtest/gtest.h>

namespace gladewend {
namespace {

TEST(Darkness, DarkOnlyWhenNothingOfTheRideCanBeSeen) {
  const WindowSight shown{true, false}, covered{true, true}, unmapped{false, false};
  struct Case {
    const char* what;
    DisplayState state;
    bool dark;
  };
  // The screen saver or any power level but On makes it dark whatever the windows show. Otherwise
  // each known window must be covered or unmapped; an empty list proves nothing hidden, so it is
  // not dark.
  const Case cases[] = {
      {"one window, shown", {false, PowerLevel::On, {shown}}, false},
      {"no window known", {false, PowerLevel::On, {}}, false},
      {"the server's screen saver on", {true, PowerLevel::On, {shown}}, true},
      {"screen saver on, no window known", {true, PowerLevel::On, {}}, true},
      {"monitors in standby", {false, PowerLevel::Standby, {shown}}, true},
      {"monitors suspended", {false, PowerLevel::Suspend, {shown}}, true},
      {"monitors off", {false, PowerLevel::Off, {shown, shown}}, true},
      {"the only window covered", {false, PowerLevel::On, {covered}}, true},
      {"the only window unmapped", {false, PowerLevel::On, {unmapped}}, true},
      {"one of two windows covered", {false, PowerLevel::On, {covered, shown}}, false},
      {"one covered, one unmapped", {false, PowerLevel::On, {covered, unmapped}}, true},
      {"unmapped but last seen covered", {false, PowerLevel::On, {{false, true}, shown}}, false},
  };
  for (const Case& c : cases) EXPECT_EQ(is_dark(c.state), c.dark) << c.what;
}

}  // namespace
}  // namespace gladewend
