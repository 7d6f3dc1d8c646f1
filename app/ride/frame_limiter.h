#pragma once
// Holds the frame loop to a rate, sleeping (never spinning) between frames.
#include <SDL.h>

#include <cstdint>

namespace gladewend {

class FrameLimiter {
 public:
  FrameLimiter();
  // Waits until `interval_us` microseconds have passed since the previous call and returns the
  // whole milliseconds that did pass; the first call returns at once, with the milliseconds
  // since construction.
  Uint64 tick(std::int64_t interval_us);

 private:
  Uint64 freq_;  // performance-counter units per second
  Uint64 last_;  // counter at the previous call
  bool first_ = true;
};

}  // namespace gladewend
