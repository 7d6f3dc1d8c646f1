// The dark watch's look of every frame, at windows that stay the same, allocates nothing: the
// saver's and the hack's frames ask it before each one.
#include "dark_watch.h"

#include <gtest/gtest.h>
// After GoogleTest, whose own None its macro None would break.
#include <X11/Xlib.h>

#include <vector>

#include "counted_new.h"
#include "private_x_server.h"
#include "x_connection.h"

namespace gladewend {
namespace {

using gladewend::testing::allocations;

class DarkWatchLook : public gladewend::testing::OnPrivateXServer {};

TEST_F(DarkWatchLook, AtTheSameWindowsAllocatesNothing) {
  XConnection x(XOpenDisplay(display().c_str()));
  ASSERT_TRUE(x);
  const Window root = DefaultRootWindow(x.get());
  const Window window = XCreateSimpleWindow(x.get(), root, 0, 0, 32, 32, 0, 0, 0);
  XMapWindow(x.get(), window);
  XSync(x.get(), False);

  DarkWatch watch;
  const std::vector<unsigned long> shown{window, root};
  watch.watch(shown);
  watch.dark();  // the first look keeps what the next ones need
  const long before = allocations.load();
  for (int frame = 0; frame < 100; ++frame) {
    watch.watch(shown);
    EXPECT_FALSE(watch.dark());
  }
  EXPECT_EQ(allocations.load() - before, 0);
}

}  // namespace
}  // namespace gladewend
