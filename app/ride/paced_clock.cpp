/*
 * Sleeps out the frame delay, then pairs the wall-clock time since start() with the limiter's
 * delta.
 */
#include "paced_clock.h"

#include <algorithm>
#include <chrono>

#include "frame_delay.h"

namespace gladewend {

namespace {

double wall_seconds() {
  using namespace std::chrono;
  return duration<double>(system_clock::now().time_since_epoch()).count();
}

}  // namespace

PacedClock::PacedClock(std::int64_t delay_us) : delay_us_(delay_us), max_delta_(frame_delta_cap(delay_us)) {}

void PacedClock::start() {
  limiter_.emplace();
  start_ = wall_seconds();
}

FrameTime PacedClock::next() {
  // The limiter exists only after start(); with a 0.05 cap, a 70 ms tick yields 0.05.
  const double delta = std::min(static_cast<double>(limiter_->tick(delay_us_)) / 1000.0, max_delta_);
  return {wall_seconds() - start_, delta};
}

}  // namespace gladewend
