#pragma once
// One output (monitor) of the compositor, as its events describe it.
#include <wayland-client.h>

#include <cstdint>

#include "input_event.h"
#include "xdg-output-unstable-v1-client-protocol.h"

namespace gladewend {

struct WaylandOutput {
  uint32_t global = 0;  // its name in the registry, by which it is announced and removed
  wl_output* output = nullptr;
  zxdg_output_v1* xdg = nullptr;  // its place in the layout, where the compositor tells it
  PointerPos at{0, 0};            // top-left corner in the layout, logical pixels
  int w = 0, h = 0;               // logical size; 0 until known
  int mode_w = 0, mode_h = 0;     // its current mode, real pixels
  int scale = 1;                  // real pixels per logical pixel
  bool at_from_xdg = false;       // `at` came from the xdg-output, which wl_output's own must not undo
  bool described = false;         // its first description is complete

  // The logical size, from the xdg-output or else from the mode and the scale.
  int logical_w() const { return w > 0 ? w : mode_w / scale; }
  int logical_h() const { return h > 0 ? h : mode_h / scale; }
};

}  // namespace gladewend
