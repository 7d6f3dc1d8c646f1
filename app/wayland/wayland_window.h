#pragma once
// One window of the saver on Wayland: an xdg toplevel, full screen on its output (or the one
// 1100 × 640 window of --windowed), shown through two shared-memory frames at the output's
// real pixel size: at a fractional or odd scale, through a viewport where the compositor offers
// one. A frame is drawn only when the compositor asks for one (a frame callback): a window it
// does not show (an output switched off, a hidden workspace) costs nothing. A kiosk compositor
// may spread one window over every output; it then shows one ride per output, each in its place.
#include <wayland-client.h>

#include <memory>
#include <vector>

#include "buffer_geometry.h"
#include "fractional-scale-v1-client-protocol.h"
#include "input_event.h"
#include "shm_frames.h"
#include "wayland_output.h"
#include "viewporter-client-protocol.h"
#include "xdg-shell-client-protocol.h"

namespace gladewend {

struct WaylandGlobals {
  wl_compositor* compositor = nullptr;
  uint32_t compositor_version = 0;
  wl_shm* shm = nullptr;
  xdg_wm_base* wm_base = nullptr;
  wp_viewporter* viewporter = nullptr;                  // where offered
  wp_fractional_scale_manager_v1* fractions = nullptr;  // where offered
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
  // Its top-left corner in the layout: its output's (the layout's, for a window over all of
  // it), or (0, 0) for --windowed, whose place the compositor keeps to itself.
  PointerPos origin() const;
  // Configured at least once: it has a size.
  bool shown() const { return w_ > 0; }
  // Configured over the whole layout of several outputs (a kiosk compositor's way).
  bool spans() const { return spans_; }
  // The logical size now.
  Size size() const { return {w_, h_}; }

  // Makes the frames match the configured size, the scale and `layout` (every output's place,
  // logical pixels). Then the surfaces to draw the coming frame's rides into, one per place,
  // and whether they may be drawn now (false while `wanted` is, while the compositor has not
  // asked for a frame or holds both). Only for a shown window.
  const std::vector<SDL_Surface*>& next_frame(const std::vector<Rect>& layout, bool wanted, bool& may_draw);
  // Shows the frame given by the last `next_frame` if it was drawn.
  void present();
  // Takes its frame off the screen (unmaps it): it is shown again after its next configure.
  void hide();

 private:
  static const xdg_surface_listener SURFACE_LISTENER;
  static const xdg_toplevel_listener TOPLEVEL_LISTENER;
  static const wl_callback_listener FRAME_LISTENER;
  static const wp_fractional_scale_v1_listener FRACTION_LISTENER;
  void configured();
  BufferPlan plan() const;
  void follow_plan(const BufferPlan& plan);

  const WaylandGlobals& globals_;
  wl_surface* surface_ = nullptr;
  xdg_surface* xdg_surface_ = nullptr;
  xdg_toplevel* toplevel_ = nullptr;
  wp_viewport* viewport_ = nullptr;
  wp_fractional_scale_v1* fraction_ = nullptr;
  wl_callback* frame_callback_ = nullptr;  // the compositor has not yet asked for the next frame
  int asked_w_ = 0, asked_h_ = 0;          // the last configure's size, logical pixels; 0: ours to choose
  int w_ = 0, h_ = 0;                      // the size now, logical pixels
  int buffer_scale_ = 0;                   // the scale the surface was last told
  int preferred_120_ = 0;                  // the compositor's preferred scale in 120ths; 0: not told
  Size destination_{-1, -1};               // the viewport's size the surface was last told; -1: none
  bool spans_ = false;
  bool mapped_ = false;                    // a frame of it is on the screen
  PointerPos layout_at_{0, 0};             // the layout's top-left corner, for a window over all of it
  std::vector<Rect> places_;               // where each ride goes in the frame, kept from frame to frame
  std::unique_ptr<ShmFrames> frames_;
  ShmFrames::Frame* drawing_ = nullptr;    // the frame handed out for this round
};

}  // namespace gladewend
