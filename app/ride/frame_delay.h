#pragma once
// The least time between two frames, as the screen-saver daemons' hacks take it (-delay, in
// microseconds), and what follows from it. Pure.
#include <cstdint>
#include <optional>
#include <string>

#include "constants.h"

namespace gladewend {

// The program's own pace, 1/FPS s, is also the shortest delay: FPS stays the frame-rate cap.
inline constexpr std::int64_t DEFAULT_DELAY_US = 1000000 / FPS;
inline constexpr std::int64_t MIN_DELAY_US = DEFAULT_DELAY_US;
// 4 frames a second: fewer would show the zoom and the saddle's rock as a slide show.
inline constexpr std::int64_t MAX_DELAY_US = 250000;

// A decimal integer, optionally signed, as typed after -delay, clamped to the range above; none
// when the text is not such a number. Values too large for 64 bits clamp like any large one.
std::optional<std::int64_t> parse_delay(const std::string& text);

// The frame delta's cap for frames `delay_us` apart: 0.05 s, the stall guard at the program's
// own pace, or one and a half frames where frames are slower, so that the motes keep their
// speed at any delay while a stall still cannot fling them.
double frame_delta_cap(std::int64_t delay_us);

}  // namespace gladewend
