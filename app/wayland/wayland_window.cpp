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

const wp_fractional_scale_v1_listener WaylandWindow::FRACTION_LISTENER = {
    .preferred_scale =
        [](void* data, wp_fractional_scale_v1*, uint32_t scale) {
          static_cast<WaylandWindow*>(data)->preferred_120_ = static_cast<int>(scale);
        },
};

WaylandWindow::WaylandWindow(const WaylandGlobals& globals, const WaylandOutput* output_, int id_)
    : id(id_), output(output_), globals_(globals) {
  surface_ = wl_compositor_create_surface(globals.compositor);
  wl_surface_set_user_data(surface_, this);
  if (globals.viewporter) viewport_ = wp_viewporter_get_viewport(globals.viewporter, surface_);
  if (globals.viewporter && globals.fractions) {
    fraction_ = wp_fractional_scale_manager_v1_get_fractional_scale(globals.fractions, surface_);
    wp_fractional_scale_v1_add_listener(fraction_, &FRACTION_LISTENER, this);
  }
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
  if (fraction_) wp_fractional_scale_v1_destroy(fraction_);
  if (viewport_) wp_viewport_destroy(viewport_);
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

PointerPos WaylandWindow::origin() const {
  if (spans_) return layout_at_;
  return output ? output->at : PointerPos{0, 0};
}

BufferPlan WaylandWindow::plan() const {
  // Without set_buffer_scale (a compositor older than version 3) a frame of real pixels would
  // be shown scale times as large, so there the frame stays at the logical size.
  ScaleOffer offer;
  offer.integer_scale = globals_.compositor_version >= 3 ? std::max(1, output ? output->scale : entered_scale) : 1;
  offer.preferred_120 = fraction_ && globals_.compositor_version >= 3 ? preferred_120_ : 0;
  offer.viewporter = viewport_ != nullptr;
  if (output && output->logical_w() > 0 && output->logical_h() > 0) {
    offer.output_logical = Size{output->logical_w(), output->logical_h()};
    offer.output_pixels = Size{output->mode_w, output->mode_h};
  }
  return plan_buffer({w_, h_}, offer);
}

// Scale and viewport apply with the next commit, which is that of the first frame of the new size.
void WaylandWindow::follow_plan(const BufferPlan& plan) {
  if (plan.buffer_scale != buffer_scale_ && globals_.compositor_version >= 3) {
    wl_surface_set_buffer_scale(surface_, plan.buffer_scale);
    buffer_scale_ = plan.buffer_scale;
  }
  const Size destination = plan.viewport ? plan.surface : Size{-1, -1};
  if (viewport_ && destination != destination_) {
    wp_viewport_set_destination(viewport_, destination.w, destination.h);
    destination_ = destination;
  }
}

const std::vector<SDL_Surface*>& WaylandWindow::next_frame(const std::vector<Rect>& layout, bool wanted, bool& may_draw) {
  const BufferPlan plan = this->plan();
  if (!frames_ || frames_->w != plan.pixels.w || frames_->h != plan.pixels.h) {
    drawing_ = nullptr;
    frames_.reset();
    frames_ = std::make_unique<ShmFrames>(globals_.shm, plan.pixels.w, plan.pixels.h);
  }
  follow_plan(plan);
  ride_places(plan.surface, plan.pixels, layout, places_);
  spans_ = places_.size() > 1;
  if (spans_) {
    layout_at_ = {layout.front().x, layout.front().y};
    for (const Rect& o : layout) layout_at_ = {std::min(layout_at_.x, o.x), std::min(layout_at_.y, o.y)};
  }
  drawing_ = !wanted || frame_callback_ ? nullptr : frames_->free_frame();
  may_draw = drawing_ != nullptr;
  if (!may_draw) return frames_->ride_surfaces(frames_->any_frame(), places_);
  const std::vector<SDL_Surface*>& surfaces = frames_->ride_surfaces(*drawing_, places_);
  if (drawing_->unclear) {
    SDL_FillRect(drawing_->surface.get(), nullptr, SDL_MapRGB(drawing_->surface->format, 0, 0, 0));
    drawing_->unclear = false;
  }
  return surfaces;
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
  mapped_ = true;
}

void WaylandWindow::hide() {
  drawing_ = nullptr;
  if (!mapped_) return;
  wl_surface_attach(surface_, nullptr, 0, 0);
  wl_surface_commit(surface_);
  // An unmapped window starts over: a commit without a frame asks for a configure, and it has
  // no size until then. The frame it asked for may never come.
  wl_surface_commit(surface_);
  if (frame_callback_) wl_callback_destroy(frame_callback_);
  frame_callback_ = nullptr;
  w_ = h_ = 0;
  mapped_ = false;
}

}  // namespace gladewend
