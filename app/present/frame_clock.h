#pragma once
// Where a ride's frames take their time from: the presenter's clock. A shown ride paces its
// frames on the wall clock; capture counts them at a fixed rate. No SDL here.

namespace gladewend {

// One frame's moment.
struct FrameTime {
  double t;      // seconds since the ride began, the picture's time
  double delta;  // seconds the motes move by in this frame, capped as the clock's pace asks
};

class FrameClock {
 public:
  virtual ~FrameClock() = default;
  // The ride begins: the plate is in and the scenes are made, so neither counts into the first
  // frame's time or delta.
  virtual void start() = 0;
  // Holds the caller back until the coming frame is due, and gives its moment.
  virtual FrameTime next() = 0;
};

}  // namespace gladewend
