#include "frame_limiter.h"

#include <gtest/gtest.h>

namespace gladewend {
namespace {

// At 1 frame a second a waiting first call would take a whole second; at 20 a second the next
// call comes 50 ms after it at the earliest (SDL's delay never wakes early).
TEST(FrameLimiter, LetsTheFirstFrameGoAtOnceAndHoldsTheNextToTheRate) {
  ASSERT_EQ(SDL_InitSubSystem(SDL_INIT_TIMER), 0) << SDL_GetError();
  FrameLimiter limiter;
  EXPECT_LT(limiter.tick(1), 1000u);
  EXPECT_GE(limiter.tick(20), 50u);
  SDL_QuitSubSystem(SDL_INIT_TIMER);
}

}  // namespace
}  // namespace gladewend
