#include "foreign_window.h"

#include <sys/ipc.h>
#include <sys/shm.h>

#include <cstdio>
#include <cstdlib>

#include "answer_watch.h"
#include "failure.h"
#include "lost_display.h"
#include "window_id.h"
#include "x_open.h"

namespace gladewend {

namespace {

// The errors a draw into a window meets once its owner has destroyed it.
bool window_gone(int code) { return code == BadWindow || code == BadDrawable; }

// The SDL pixel layout of the window's pixels, or SDL_PIXELFORMAT_UNKNOWN when SDL has none.
Uint32 format_of(Display* d, const XWindowAttributes& a) {
  const Visual* v = a.visual;
  if (v->c_class != TrueColor && v->c_class != DirectColor) return SDL_PIXELFORMAT_UNKNOWN;
  int count = 0, bits = 0;
  XPixmapFormatValues* formats = XListPixmapFormats(d, &count);
  for (int i = 0; i < count; ++i)
    if (formats[i].depth == a.depth) bits = formats[i].bits_per_pixel;
  if (formats) XFree(formats);
  return SDL_MasksToPixelFormatEnum(bits, static_cast<Uint32>(v->red_mask), static_cast<Uint32>(v->green_mask),
                                    static_cast<Uint32>(v->blue_mask), 0);
}

}  // namespace

ForeignWindow::ForeignWindow(std::optional<unsigned long> window) {
  report_lost_x_display();
  display_ = open_x_display(true);
  // The first round trips, bounded like the connection.
  const AnswerWatch watch(x_display_late_line(x_display_name()));
  Display* d = display_.get();
  trap_.emplace(d);
  window_ = window ? *window : DefaultRootWindow(d);
  name_ = window ? "X window " + window_name(*window) : "the root window";

  XWindowAttributes a;
  if (!XGetWindowAttributes(d, window_, &a))
    throw Failure("no usable window: " + name_ + " does not exist on display '" + x_display_name() + "'");
  if (a.c_class == InputOnly) throw Failure("no usable window: " + name_ + " is input-only");
  visual_ = a.visual;
  depth_ = a.depth;
  format_ = format_of(d, a);
  if (format_ == SDL_PIXELFORMAT_UNKNOWN)
    throw Failure("no usable window: " + name_ + " has a depth-" + std::to_string(a.depth) +
                  " visual that cannot be drawn into");
  gc_ = XCreateGC(d, window_, 0, nullptr);
  check(trap_->take(), "cannot draw into " + name_);
  try_shm_ = XShmQueryExtension(d);
}

ForeignWindow::~ForeignWindow() {
  drop_frame();
  if (gc_) XFreeGC(display_.get(), gc_);
}

void ForeignWindow::check(int code, const std::string& what) {
  if (code != Success) throw Failure(what + ": " + x_error_text(display_.get(), code));
}

SDL_Surface* ForeignWindow::surface() {
  XWindowAttributes a;
  if (!XGetWindowAttributes(display_.get(), window_, &a)) {
    const int code = trap_->take();
    if (window_gone(code)) return nullptr;
    check(code, "cannot read the size of " + name_);
  }
  if (!frame_ || a.width != window_w_ || a.height != window_h_) resize(a.width, a.height);
  return frame_.get();
}

void ForeignWindow::resize(int window_w, int window_h) {
  drop_frame();
  window_w_ = window_w;
  window_h_ = window_h;
  place_ = frame_place(window_w, window_h);
  if (!(try_shm_ && make_shared_frame(place_.w, place_.h))) make_plain_frame(place_.w, place_.h);
  clear_margins();
}

// Black around a frame smaller than its window, once for each size; the server keeps it.
void ForeignWindow::clear_margins() {
  if (place_.w == window_w_ && place_.h == window_h_) return;
  XSetForeground(display_.get(), gc_, 0);  // black in a true-color visual
  const int right = place_.x + place_.w, bottom = place_.y + place_.h;
  XRectangle margins[] = {
      {0, 0, static_cast<unsigned short>(window_w_), static_cast<unsigned short>(place_.y)},
      {0, static_cast<short>(bottom), static_cast<unsigned short>(window_w_), static_cast<unsigned short>(window_h_ - bottom)},
      {0, static_cast<short>(place_.y), static_cast<unsigned short>(place_.x), static_cast<unsigned short>(place_.h)},
      {static_cast<short>(right), static_cast<short>(place_.y), static_cast<unsigned short>(window_w_ - right),
       static_cast<unsigned short>(place_.h)},
  };
  XFillRectangles(display_.get(), window_, gc_, margins, 4);
}

void ForeignWindow::drop_frame() {
  frame_.reset();
  if (shm_attached_) {
    XShmDetach(display_.get(), &shm_);
    XSync(display_.get(), False);
    shm_attached_ = false;
  }
  if (shm_.shmaddr) shmdt(shm_.shmaddr);
  shm_ = {};
  if (image_) {
    image_->data = nullptr;  // the pixels belong to the surface or the segment, not to Xlib
    XDestroyImage(image_);
    image_ = nullptr;
  }
}

bool ForeignWindow::give_up_shared_memory() {
  drop_frame();
  try_shm_ = false;
  return false;
}

bool ForeignWindow::make_shared_frame(int w, int h) {
  Display* d = display_.get();
  image_ = XShmCreateImage(d, visual_, static_cast<unsigned>(depth_), ZPixmap, nullptr, &shm_,
                           static_cast<unsigned>(w), static_cast<unsigned>(h));
  // The server reads the segment as it stands, with no conversion of the byte order.
  if (!image_ || image_->byte_order != (SDL_BYTEORDER == SDL_LIL_ENDIAN ? LSBFirst : MSBFirst))
    return give_up_shared_memory();
  // Readable and writable by this user only; the server reads it through the attachment.
  const int id = shmget(IPC_PRIVATE, static_cast<std::size_t>(image_->bytes_per_line) * static_cast<std::size_t>(h),
                        IPC_CREAT | 0600);
  if (id < 0) return give_up_shared_memory();
  void* at = shmat(id, nullptr, 0);
  if (at != reinterpret_cast<void*>(-1)) {
    shm_.shmid = id;
    shm_.shmaddr = image_->data = static_cast<char*>(at);
    shm_.readOnly = True;
    trap_->take();  // an earlier request's error must not pass for the attachment's
    XShmAttach(d, &shm_);
    shm_attached_ = trap_->take() == Success;
  }
  // Once both sides hold it (or failed to), the segment is marked for removal: it then lasts
  // only while attached, and no exit, however abrupt, leaves it behind.
  shmctl(id, IPC_RMID, nullptr);
  if (!shm_attached_) return give_up_shared_memory();
  frame_.reset(SDL_CreateRGBSurfaceWithFormatFrom(at, w, h, SDL_BITSPERPIXEL(format_), image_->bytes_per_line,
                                                  format_));
  return frame_ ? true : give_up_shared_memory();
}

void ForeignWindow::make_plain_frame(int w, int h) {
  frame_ = make_surface(w, h, format_, "frame for the window");
  const int pad = 32;  // bits; SDL pads every row to 4 bytes
  image_ = XCreateImage(display_.get(), visual_, static_cast<unsigned>(depth_), ZPixmap, 0,
                        static_cast<char*>(frame_->pixels), static_cast<unsigned>(w), static_cast<unsigned>(h), pad,
                        frame_->pitch);
  if (!image_) throw Failure("cannot make a " + std::to_string(w) + "x" + std::to_string(h) + " X image");
  // SDL keeps pixels as native integers; Xlib converts for the server when the orders differ.
  image_->byte_order = SDL_BYTEORDER == SDL_LIL_ENDIAN ? LSBFirst : MSBFirst;
}

bool ForeignWindow::present() {
  const auto w = static_cast<unsigned>(frame_->w), h = static_cast<unsigned>(frame_->h);
  if (shm_attached_)
    XShmPutImage(display_.get(), window_, gc_, image_, 0, 0, place_.x, place_.y, w, h, False);
  else
    XPutImage(display_.get(), window_, gc_, image_, 0, 0, place_.x, place_.y, w, h);
  // Waiting for the server (in take) also keeps the next frame from being drawn into a segment
  // it is still reading.
  const int code = trap_->take();
  if (window_gone(code)) return false;
  check(code, "cannot draw into " + name_);
  return true;
}

}  // namespace gladewend
