#pragma once
// The geometry of a window's frames on Wayland, with no Wayland in it: how many pixels a frame
// has for a window of a given logical size, and where the rides go inside a window that a kiosk
// compositor spreads over several outputs.
#include <optional>
#include <vector>

namespace gladewend {

struct Size {
  int w = 0, h = 0;
  bool operator==(const Size&) const = default;
};

// A rectangle in logical pixels of the layout, or in pixels of a frame.
struct Rect {
  int x = 0, y = 0, w = 0, h = 0;
  bool operator==(const Rect&) const = default;
};

// What the window's surface and the compositor offer towards exact pixels.
struct ScaleOffer {
  int integer_scale = 1;      // the output's wl_output scale (1 where the surface cannot be told one)
  int preferred_120 = 0;      // wp_fractional_scale_v1's preferred scale in 120ths; 0: none told
  bool viewporter = false;    // wp_viewporter: the frame may be shown at any logical size
  std::optional<Size> output_logical;  // the output the window is full screen on: its logical size
  std::optional<Size> output_pixels;   // and its current mode, in real pixels
};

// How a frame is made and shown: `pixels` large, given `buffer_scale` (wl_surface), the surface
// `surface` large in logical pixels (through the viewport where `viewport` is set).
struct BufferPlan {
  Size pixels;
  int buffer_scale = 1;
  bool viewport = false;
  Size surface;
  bool operator==(const BufferPlan&) const = default;
};

// The frame for a window of `logical` size, one frame pixel to one real pixel of the output:
// - a fractional scale (with a viewport): the logical size times the scale, rounded, and for a
//   window full screen on its output exactly the output's mode where that is only rounding off;
// - an integer scale: the logical size times the scale, the surface told the scale; but for a
//   window full screen on its output where that overshoots the mode by a logical pixel or more
//   (an output of scale 1.5 that says 2) and a viewport can show it, the mode itself.
// An odd integer scale that does not divide the mode (1280 / 3 = 426.7) leaves the compositor's
// rounding of the window (426 × 3 = 1278 real pixels) as it is: the compositor clips the window
// to that size whatever the surface's.
BufferPlan plan_buffer(Size logical, const ScaleOffer& offer);

// Where each output's ride goes inside a window of `window` logical size, in the frame's
// `pixels`. A window that spans the bounding box of several outputs (a kiosk compositor's one
// window over the whole layout) gets one place per output, at the output's position from the
// box's top-left corner; any other window is one place, the whole frame. Places are clipped to
// the frame and empty ones dropped. Written into `places`, whose memory is kept: a look at the
// same outputs allocates nothing.
void ride_places(Size window, Size pixels, const std::vector<Rect>& outputs, std::vector<Rect>& places);

}  // namespace gladewend
