#pragma once

namespace gladewend {

// The frame delta in seconds: written by the running mode before every scene step (the saver's
// capped wall-clock delta, or capture mode's fixed 1/60 s) and read by the scene for the motes.
inline double _dt = 1.0 / 30;

}  // namespace gladewend
