#pragma once
// One window of the saver on Wayland: an xdg toplevel, full screen on its output (or the one
// 1100 × 640 window of --windowed), shown through two shared-memory frames at the output's
// real pixel size. A frame is drawn only when the compositor asks for one (a frame callback):
// a window it does not show (an output switched off, a hidden workspace) costs nothing.
#include <wayland-client.h>

#include <memory>

#include "input_event.h"
#include "shm_frames.h"
#include "wayland_output.h"
#include "xdg-shell-client-protocol.h"

namespace gladewend {

struct WaylandGlobals {
  wl_compositor* compositor = nullptr;
  uint32_t compositor_version = 0;
  wl_shm* shm = nullptr;
  xdg_wm_base* wm_base = nullptr;
};

class WaylandWindow {
 public:
  // Full screen on `output`, or the window of --windowed when it is null. Shown from the next
  // configure on.
  WaylandWindow(const WaylandGlobals& globals, const WaylandOutput* output, int id);
  ~WaylandWindow();
  WaylandWindow(const WaylandWindow&) = delete;
  WaylandWindow& operator=(const WaylandWindow&) = delete;

  const int id;  // the ride's id, under which its scene is kept
  const WaylandOutput* const output;
  bool close_requested = false;  // the compositor asked us to close it
  int entered_scale = 1;         // --windowed: the largest scale of the outputs it is on

  wl_surface* surface() const { return surface_; }
  // Its top-left corner in the layout: its output's, or (0, 0) for --windowed, whose place
  // the compositor keeps to itself.
  PointerPos origin() const { return output ? output->at : PointerPos{0, 0}; }
  // Configured at least once: it has a size.
  bool shown() const { return w_ > 0; }

  // Makes the frames match the configured size and scale. Then the surface to draw the coming
  // frame into, and whether it may be drawn now (false while the compositor has not asked for
  // a frame or holds both). Only for a shown window.
  SDL_Surface* next_frame(bool& may_draw);
  // Shows the frame given by the last `next_frame` if it was drawn.
  void present();

 private:
  static const xdg_surface_listener SURFACE_LISTENER;
  static const xdg_toplevel_listener TOPLEVEL_LISTENER;
  static const wl_callback_listener FRAME_LISTENER;
  void configured();

  const WaylandGlobals& globals_;
  wl_surface* surface_ = nullptr;
  xdg_surface* xdg_surface_ = nullptr;
  xdg_toplevel* toplevel_ = nullptr;
  wl_callback* frame_callback_ = nullptr;  // the compositor has not yet asked for the next frame
  int asked_w_ = 0, asked_h_ = 0;          // the last configure's size, logical pixels; 0: ours to choose
  int w_ = 0, h_ = 0;                      // the size now, logical pixels
  int buffer_scale_ = 0;                   // the scale the surface was last told
  std::unique_ptr<ShmFrames> frames_;
  ShmFrames::Frame* drawing_ = nullptr;    // the frame handed out for this round
};

}  // namespace gladewend
