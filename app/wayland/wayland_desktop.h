#pragma once
// The saver's side of a Wayland desktop: the compositor's globals, its outputs as they come
// and go, one full-screen window on each (or the one window of --windowed), and the input of
// every seat: the Presenter on Wayland. Outputs are followed as the compositor announces them,
// with no polling, through the DisplayFollower: a new output has its window at the next frame, a
// window goes with its output, mirrored outputs share one window and an output without area
// gets none.
#include <memory>
#include <vector>

#include "display_follower.h"
#include "first_frames.h"
#include "input_event.h"
#include "presenter.h"
#include "wayland_connection.h"
#include "wayland_input.h"
#include "wayland_output.h"
#include "wayland_window.h"

namespace gladewend {

class WaylandDesktop final : public Presenter {
 public:
  // Binds the compositor's globals and opens the windows; returns once one of them can take
  // a frame. A Failure when the compositor lacks what the saver needs or has no output. The
  // frames' time comes from `clock`.
  WaylandDesktop(std::unique_ptr<WaylandConnection> connection, bool windowed, std::unique_ptr<FrameClock> clock);
  ~WaylandDesktop() override;
  WaylandDesktop(const WaylandDesktop&) = delete;
  WaylandDesktop& operator=(const WaylandDesktop&) = delete;

  FrameClock& clock() override { return *clock_; }
  // Handles what the compositor has sent, without waiting: new and removed outputs, configures,
  // frame callbacks and input; a close request of any window is a Quit.
  void pump(std::vector<InputEvent>& input) override;
  // The rides of the windows that have a size, each with its surface for the coming frame (a
  // window over several outputs has one per output); one whose compositor is not asking for a
  // frame now is not to be drawn. None is drawn before every window has its size, so that
  // every output shows its first frame together.
  bool screens(std::vector<RideScreen>& list) override;
  // Shows every frame drawn since `screens`.
  bool present() override;

 private:
  static const wl_registry_listener REGISTRY_LISTENER;
  static const wl_output_listener OUTPUT_LISTENER;
  static const zxdg_output_v1_listener XDG_OUTPUT_LISTENER;
  static const xdg_wm_base_listener WM_BASE_LISTENER;
  void set_up();
  void tear_down();  // everything but the connection, in an order the compositor accepts
  void announced(wl_registry* registry, uint32_t name, const char* interface, uint32_t version);
  void removed(uint32_t name);
  void watch_layout(WaylandOutput& output);
  void follow_outputs();
  bool any_shown() const;

  std::unique_ptr<WaylandConnection> connection_;
  const bool windowed_;
  std::unique_ptr<FrameClock> clock_;
  wl_registry* registry_ = nullptr;
  WaylandGlobals globals_;
  zxdg_output_manager_v1* xdg_outputs_ = nullptr;
  std::vector<std::unique_ptr<WaylandOutput>> outputs_;
  std::vector<std::unique_ptr<WaylandWindow>> windows_;
  std::vector<std::unique_ptr<WaylandInput>> seats_;
  std::vector<InputEvent> input_;
  DisplayFollower follower_;
  FirstFrames first_frames_;
  // The outputs as the last look found them, kept so that a look at the same ones allocates
  // nothing: their rectangles for the follower, and their places in the layout.
  std::vector<DisplayRect> rects_;
  std::vector<Rect> layout_;
};

}  // namespace gladewend
