#include "frame_limiter.h"

#include <gtest/gtest.h>

namespace gladewend {
namespace {

// With frames a second apart a waiting first call would take a whole second; with 50 ms the
// next call comes 50 ms after it at the earliest (SDL's delay never wakes early).
TEST(FrameLimiter, LetsTheFirstFrameGoAtOnceAndHoldsTheNextToTheRate) {
  ASSERT_EQ(SDL_InitSubSystem(SDL_INIT_TIMER), 0) << SDL_GetError();
  FrameLimiter limiter;
  EXPECT_LT(limiter.tick(1000000), 1000u);
  EXPECT_GE(limiter.tick(50000), 50u);
  SDL_QuitSubSystem(SDL_INIT_TIMER);
}

}  // namespace
}  // namespace gladewend
