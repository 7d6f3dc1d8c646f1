#pragma once
// How much of a daemon's window the hack draws: the whole window up to a size whose frames the
// program can hold and draw; a larger one (another client may grow the window to X's limit of
// 32767 pixels a side) gets a frame of the largest size with the window's proportions, centred.
// No SDL, no X here.

namespace gladewend {

inline constexpr int FRAME_MAX_SIDE = 8192;                 // pixels
inline constexpr long long FRAME_MAX_PIXELS = 8192LL * 4608;  // 8K UHD with room to spare

struct FramePlace {
  int x, y, w, h;  // pixels, within the window
  bool operator==(const FramePlace&) const = default;
};

// For a window of at least 1 x 1 pixels.
FramePlace frame_place(int window_w, int window_h);

}  // namespace gladewend
