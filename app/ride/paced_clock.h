#pragma once
// The clock of every shown ride: frames at least the settings' delay apart (at most FPS a
// second), the frame delta from the frame limiter, capped, and the frame time from the wall
// clock, which may be set back or forward during a run: the picture follows it.
#include <cstdint>
#include <optional>

#include "frame_clock.h"
#include "frame_limiter.h"

namespace gladewend {

class PacedClock final : public FrameClock {
 public:
  explicit PacedClock(std::int64_t delay_us);

  void start() override;
  FrameTime next() override;

 private:
  std::int64_t delay_us_;
  double max_delta_;  // seconds
  std::optional<FrameLimiter> limiter_;
  double start_ = 0;  // wall-clock seconds
};

}  // namespace gladewend
