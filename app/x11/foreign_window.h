#pragma once
// Drawing into an X window that belongs to someone else (a screen-saver daemon's window, or
// the root window) with plain Xlib: frames are drawn into an SDL surface in the window's own
// pixel layout and handed to the server. Where the server offers shared memory (MIT-SHM, on a
// local display) the surface lives in a segment the server reads directly; otherwise each
// frame travels over the connection with XPutImage. Nothing here selects input on the window,
// grabs the keyboard or pointer, or touches the cursor: the window's owner keeps all of those.
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/extensions/XShm.h>

#include <memory>
#include <optional>
#include <string>

#include "sdl_handles.h"
#include "size_cap.h"
#include "x_connection.h"
#include "x_error_trap.h"

namespace gladewend {

class ForeignWindow {
 public:
  // Opens the X display and checks that `window` (the root window when empty) can be drawn
  // into; a Failure naming the window otherwise.
  explicit ForeignWindow(std::optional<unsigned long> window);
  ~ForeignWindow();
  ForeignWindow(const ForeignWindow&) = delete;
  ForeignWindow& operator=(const ForeignWindow&) = delete;

  // The surface for the coming frame, at the window's current size (capped as size_cap.h
  // says, for a window grown beyond what can be drawn); null once the window is gone (its owner
  // destroyed it).
  SDL_Surface* surface();
  // Copies the surface into the window; false when the window is gone. A Failure on any other
  // error.
  bool present();
  // The window drawn into.
  Window id() const { return window_; }

 private:
  // A Failure naming `what` and the error, for any code but Success.
  void check(int code, const std::string& what);
  void resize(int window_w, int window_h);
  void clear_margins();
  // The frame in a shared segment; false, and shared memory is not tried again, when the
  // server cannot read one of ours (a display on another machine, or a server that refuses).
  bool make_shared_frame(int w, int h);
  bool give_up_shared_memory();
  void make_plain_frame(int w, int h);
  void drop_frame();

  XConnection display_;
  // Errors on display_ are the calls' to judge, for the window's whole life; set once it is open.
  std::optional<XErrorTrap> trap_;
  Window window_ = 0;
  std::string name_;  // for messages: "X window 0x1a00007" or "the root window"
  Visual* visual_ = nullptr;
  int depth_ = 0;
  Uint32 format_ = SDL_PIXELFORMAT_UNKNOWN;
  GC gc_ = nullptr;
  bool try_shm_ = false;  // the server offers shared memory; cleared when attaching fails
  int window_w_ = 0, window_h_ = 0;  // the window's size when the frame was made
  FramePlace place_{};               // where the frame stands in the window
  SurfacePtr frame_;
  XImage* image_ = nullptr;  // a view of frame_'s pixels, which it does not own
  XShmSegmentInfo shm_{};    // shm_.shmaddr is non-null while frame_ lives in a shared segment
  bool shm_attached_ = false;  // the server holds shm_
};

}  // namespace gladewend
