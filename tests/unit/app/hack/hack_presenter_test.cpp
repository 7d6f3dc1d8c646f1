// The hack's look at whether the daemon's window can be seen, before every frame, allocates
// nothing: the window's id is kept, not made into a new list each time.
#include <gtest/gtest.h>
// After GoogleTest, whose own None Xlib's macro None would break.
#include "hack_presenter.h"

#include "counted_new.h"
#include "frame_delay.h"
#include "private_x_server.h"

namespace gladewend {
namespace {

using gladewend::testing::allocations;

class HackPresenterLook : public gladewend::testing::OnPrivateXServer {};

TEST_F(HackPresenterLook, AtTheWindowAllocatesNothing) {
  HackPresenter presenter(std::nullopt, DEFAULT_DELAY_US);  // the root window
  presenter.dark();  // the first look keeps what the next ones need
  const long before = allocations.load();
  for (int frame = 0; frame < 100; ++frame) EXPECT_FALSE(presenter.dark());
  EXPECT_EQ(allocations.load() - before, 0);
}

}  // namespace
}  // namespace gladewend
