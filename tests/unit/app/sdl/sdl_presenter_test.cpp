// The SDL presenter's look at whether its windows can be seen, before every frame on X,
// allocates nothing once it has looked at the same windows.
#include "sdl_presenter.h"

#include <gtest/gtest.h>
#include <stdlib.h>

#include <memory>

#include "counted_new.h"
#include "private_x_server.h"

// Xlib keeps a few bytes of its own for the life of the process once SDL has opened windows
// through it (its locale and input-method state), which no call hands back.
extern "C" const char* __lsan_default_suppressions() { return "leak:libX11.so\n"; }

namespace gladewend {
namespace {

using gladewend::testing::allocations;

class StillClock final : public FrameClock {
 public:
  void start() override {}
  FrameTime next() override { return {0, 0}; }
};

class SdlPresenterLook : public gladewend::testing::OnPrivateXServer {};

TEST_F(SdlPresenterLook, AtItsWindowsOnXAllocatesNothing) {
  setenv("SDL_VIDEODRIVER", "x11", 1);
  setenv("DBUS_SESSION_BUS_ADDRESS", "disabled:", 0);  // no bus daemon started for SDL's look for one
  {
    SdlPresenter presenter(true, {}, std::make_unique<StillClock>());
    presenter.present();  // the dark watch starts after the first frame
    presenter.dark();     // the first look keeps what the next ones need
    const long before = allocations.load();
    for (int frame = 0; frame < 100; ++frame) presenter.dark();
    EXPECT_EQ(allocations.load() - before, 0);
  }
  setenv("SDL_VIDEODRIVER", "dummy", 1);
}

}  // namespace
}  // namespace gladewend
