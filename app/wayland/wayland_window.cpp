#include "wayland_window.h"

#include <algorithm>
#include <cstdint>
#include <limits>

#include "identity.h"

namespace gladewend {

namespace {

constexpr const char* APP_ID = "gladewend";  // the desktop file's name, by which docks find our icon
constexpr int WINDOW_W = 1100, WINDOW_H = 640;  // logical pixels, --windowed
// A full-screen window whose output has told nothing of its size yet.
constexpr int FALLBACK_W = 1280, FALLBACK_H = 720;  // logical pixels

}  // namespace

// Nothing thrown here may cross the Wayland library's C code: the listeners only record.
const xdg_surface_listener WaylandWindow::SURFACE_LISTENER = {
    .configure =
        [](void* data, xdg_surface* surface, uint32_t serial) {
          xdg_surface_ack_configure(surface, serial);
          static_cast<WaylandWindow*>(data)->configured();
        },
};

const xdg_toplevel_listener WaylandWindow::TOPLEVEL_LISTENER = {
    .configure =
        [](void* data, xdg_toplevel*, int32_t w, int32_t h, wl_array*) {
          auto* self = static_cast<WaylandWindow*>(data);
          self->asked_w_ = w;
          self->asked_h_ = h;
        },
    .close = [](void* data, xdg_toplevel*) { static_cast<WaylandWindow*>(data)->close_requested = true; },
    .configure_bounds = [](void*, xdg_toplevel*, int32_t, int32_t) {},
    .wm_capabilities = [](void*, xdg_toplevel*, wl_array*) {},
};

const wl_callback_listener WaylandWindow::FRAME_LISTENER = {
    .done =
        [](void* data, wl_callback* callback, uint32_t) {
          auto* self = static_cast<WaylandWindow*>(data);
          wl_callback_destroy(callback);
          self->frame_callback_ = nullptr;
        },
};

WaylandWindow::WaylandWindow(const WaylandGlobals& globals, const WaylandOutput* output_, int id_)
    : id(id_), output(output_), globals_(globals) {
  surface_ = wl_compositor_create_surface(globals.compositor);
  wl_surface_set_user_data(surface_, this);
  xdg_surface_ = xdg_wm_base_get_xdg_surface(globals.wm_base, surface_);
  xdg_surface_add_listener(xdg_surface_, &SURFACE_LISTENER, this);
  toplevel_ = xdg_surface_get_toplevel(xdg_surface_);
  xdg_toplevel_add_listener(toplevel_, &TOPLEVEL_LISTENER, this);
  xdg_toplevel_set_title(toplevel_, identity::CAPTION);
  xdg_toplevel_set_app_id(toplevel_, APP_ID);
  if (output) {
    xdg_toplevel_set_fullscreen(toplevel_, output->output);
  } else {
    // One fixed size, which tiling compositors take as a window to float.
    xdg_toplevel_set_min_size(toplevel_, WINDOW_W, WINDOW_H);
    xdg_toplevel_set_max_size(toplevel_, WINDOW_W, WINDOW_H);
  }
  // A first commit without a buffer asks for the first configure.
  wl_surface_commit(surface_);
}

WaylandWindow::~WaylandWindow() {
  if (frame_callback_) wl_callback_destroy(frame_callback_);
  frames_.reset();
  xdg_toplevel_destroy(toplevel_);
  xdg_surface_destroy(xdg_surface_);
  wl_surface_destroy(surface_);
}

void WaylandWindow::configured() {
  if (!output) {
    w_ = WINDOW_W;
    h_ = WINDOW_H;
  } else if (asked_w_ > 0 && asked_h_ > 0) {
    w_ = asked_w_;
    h_ = asked_h_;
  } else {
    w_ = output->logical_w() > 0 ? output->logical_w() : FALLBACK_W;
    h_ = output->logical_h() > 0 ? output->logical_h() : FALLBACK_H;
  }
}

SDL_Surface* WaylandWindow::next_frame(bool& may_draw) {
  // Real pixels: on an output of scale 2 the frame has twice the logical size on either axis
  // and the compositor shows it as it is. Without set_buffer_scale (a compositor older than
  // version 3) it would be shown twice as large, so there the frame stays at the logical size.
  const int scale = globals_.compositor_version >= 3 ? std::max(1, output ? output->scale : entered_scale) : 1;
  const int pw = w_ * scale, ph = h_ * scale;
  if (!frames_ || frames_->w != pw || frames_->h != ph) {
    drawing_ = nullptr;
    frames_.reset();
    frames_ = std::make_unique<ShmFrames>(globals_.shm, pw, ph);
  }
  if (scale != buffer_scale_ && globals_.compositor_version >= 3) {
    wl_surface_set_buffer_scale(surface_, scale);  // applies with the next commit, with the frame of that scale
    buffer_scale_ = scale;
  }
  drawing_ = frame_callback_ ? nullptr : frames_->free_frame();
  may_draw = drawing_ != nullptr;
  return may_draw ? drawing_->surface.get() : frames_->any_surface();
}

void WaylandWindow::present() {
  if (!drawing_) return;
  wl_surface_attach(surface_, drawing_->buffer, 0, 0);
  if (globals_.compositor_version >= 4)
    wl_surface_damage_buffer(surface_, 0, 0, drawing_->surface->w, drawing_->surface->h);
  else
    wl_surface_damage(surface_, 0, 0, std::numeric_limits<int32_t>::max(), std::numeric_limits<int32_t>::max());
  frame_callback_ = wl_surface_frame(surface_);
  wl_callback_add_listener(frame_callback_, &FRAME_LISTENER, this);
  wl_surface_commit(surface_);
  drawing_->busy = true;
  drawing_ = nullptr;
}

}  // namespace gladewend
