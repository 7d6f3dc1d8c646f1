#include "frame_limiter.h"

namespace gladewend {

FrameLimiter::FrameLimiter() : freq_(SDL_GetPerformanceFrequency()), last_(SDL_GetPerformanceCounter()) {}

Uint64 FrameLimiter::tick(std::int64_t interval_us) {
  const Uint64 interval = freq_ * static_cast<Uint64>(interval_us) / 1000000;
  Uint64 now = SDL_GetPerformanceCounter();
  // The first frame goes out at once: no frame before it holds it back, and a start that waits
  // a frame's time for nothing is a start a frame late.
  while (!first_ && now - last_ < interval) {
    // Round the sleep up to whole ms: SDL_Delay never wakes early, so the rate is never exceeded.
    const Uint64 remaining_ms = ((interval - (now - last_)) * 1000 + freq_ - 1) / freq_;
    SDL_Delay(static_cast<Uint32>(remaining_ms));
    now = SDL_GetPerformanceCounter();
  }
  const Uint64 passed_ms = (now - last_) * 1000 / freq_;
  last_ = now;
  first_ = false;
  return passed_ms;
}

}  // namespace gladewend
