#pragma once
// What the hacks' usual options set for every shown mode: the pace and the frame-rate readout.
#include <cstdint>

#include "frame_delay.h"

namespace gladewend {

struct RideSettings {
  std::int64_t delay_us = DEFAULT_DELAY_US;  // the least time between two frames
  bool show_fps = false;                     // the readout of fps_overlay.h in a corner
  bool operator==(const RideSettings&) const = default;
};

}  // namespace gladewend
