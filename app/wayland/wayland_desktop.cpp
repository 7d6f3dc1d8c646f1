/*
 * Keeps the saver's windows in step with the compositor's outputs and gathers their input and
 * drawing surfaces. Listeners record what the compositor announces while the connection
 * dispatches; follow_outputs then opens and closes windows from those records, outside the
 * library's callbacks. For a frame, pump takes in events, screens lists the surfaces to draw into,
 * and present hands the windows' frames on. Windows hold on to outputs and globals, so they go
 * first whenever either is taken down.
 */
#include "wayland_desktop.h"

#include <algorithm>
#include <chrono>
#include <cstring>
#include <string>

#include "failure.h"

namespace gladewend {

namespace {

// How long the compositor may take to show the first window before the run is given up.
constexpr auto FIRST_CONFIGURE_LIMIT = std::chrono::seconds(10);
// A window's rides have the ids from its own id times this on, one per output it shows.
constexpr int RIDES_PER_WINDOW = 64;

// Counted from an arbitrary start, so just the difference between two readings means anything.
double steady_seconds() {
  return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count();
}

// The listeners get back the pointer they were added with: the desktop for registry events, one
// output's record for output events.
WaylandDesktop* self(void* data) { return static_cast<WaylandDesktop*>(data); }
WaylandOutput* output_of(void* data) { return static_cast<WaylandOutput*>(data); }

// Binding above the offered version is a protocol error, and binding above the wanted one could
// bring events the listener has no handler for. A seat offered at 7 and wanted at 5 is bound at 5.
template <typename T>
T* bind(wl_registry* registry, uint32_t name, const wl_interface* interface, uint32_t offered, uint32_t wanted) {
  return static_cast<T*>(wl_registry_bind(registry, name, interface, std::min(offered, wanted)));
}

// The output's rectangle in the layout, logical pixels; without area until it is known.
DisplayRect rect_of(const WaylandOutput& o) { return {o.at.x, o.at.y, o.logical_w(), o.logical_h()}; }

// The release request exists from wl_output version 3 on and tells the compositor we are done with
// the output; an older one can only be destroyed on our side.
void drop(WaylandOutput& o) {
  if (o.xdg) zxdg_output_v1_destroy(o.xdg);
  if (wl_output_get_version(o.output) >= WL_OUTPUT_RELEASE_SINCE_VERSION) wl_output_release(o.output);
  else wl_output_destroy(o.output);
}

}  // namespace

// Nothing thrown here may cross the Wayland library's C code: the listeners only record.
const wl_registry_listener WaylandDesktop::REGISTRY_LISTENER = {
    .global = [](void* data, wl_registry* registry, uint32_t name, const char* interface,
                 uint32_t version) { self(data)->announced(registry, name, interface, version); },
    .global_remove = [](void* data, wl_registry*, uint32_t name) { self(data)->removed(name); },
};

const wl_output_listener WaylandDesktop::OUTPUT_LISTENER = {
    .geometry =
        [](void* data, wl_output*, int32_t x, int32_t y, int32_t, int32_t, int32_t, const char*, const char*,
           int32_t) {
          // Once xdg-output has given the logical position, a later geometry event must not
          // overwrite it.
          if (!output_of(data)->at_from_xdg) output_of(data)->at = {x, y};
        },
    .mode =
        [](void* data, wl_output*, uint32_t flags, int32_t w, int32_t h, int32_t) {
          // A compositor may list modes that are not in use; their sizes must not replace the
          // current one.
          if (!(flags & WL_OUTPUT_MODE_CURRENT)) return;
          output_of(data)->mode_w = w;
          output_of(data)->mode_h = h;
        },
    .done = [](void* data, wl_output*) { output_of(data)->described = true; },
    .scale = [](void* data, wl_output*, int32_t factor) { output_of(data)->scale = std::max(1, factor); },
    .name = [](void*, wl_output*, const char*) {},
    .description = [](void*, wl_output*, const char*) {},
};

// Position and size here are in logical pixels, the units in which windows and the layout are
// compared, unlike the mode, which is in real pixels.
const zxdg_output_v1_listener WaylandDesktop::XDG_OUTPUT_LISTENER = {
    .logical_position =
        [](void* data, zxdg_output_v1*, int32_t x, int32_t y) {
          output_of(data)->at = {x, y};
          output_of(data)->at_from_xdg = true;
        },
    .logical_size =
        [](void* data, zxdg_output_v1*, int32_t w, int32_t h) {
          output_of(data)->w = w;
          output_of(data)->h = h;
        },
    .done = [](void*, zxdg_output_v1*) {},
    .name = [](void*, zxdg_output_v1*, const char*) {},
    .description = [](void*, zxdg_output_v1*, const char*) {},
};

// A client that leaves pings unanswered may be treated as hung.
const xdg_wm_base_listener WaylandDesktop::WM_BASE_LISTENER = {
    .ping = [](void*, xdg_wm_base* base, uint32_t serial) { xdg_wm_base_pong(base, serial); },
};

// A constructor that throws gets no destructor call, so what set_up made so far is torn down here.
// The connection is a member and is still open at that point.
WaylandDesktop::WaylandDesktop(std::unique_ptr<WaylandConnection> connection, bool windowed,
                               std::unique_ptr<FrameClock> clock)
    : connection_(std::move(connection)), windowed_(windowed), clock_(std::move(clock)) {
  try {
    set_up();
  } catch (...) {
    tear_down();
    throw;
  }
}

// Objects are bound while the first round trip is dispatched, so their own first events can only
// be counted on after a second one. Windows are made after that, when the outputs have had the
// chance to describe themselves.
void WaylandDesktop::set_up() {
  registry_ = wl_display_get_registry(connection_->display());
  wl_registry_add_listener(registry_, &REGISTRY_LISTENER, this);
  const std::string& compositor = connection_->name();
  connection_->roundtrip();  // the globals
  const char* missing = !globals_.compositor ? "wl_compositor"
                        : !globals_.shm      ? "wl_shm (shared memory)"
                        : !globals_.wm_base  ? "xdg_wm_base (desktop windows)"
                                             : nullptr;
  if (missing) throw Failure(compositor + " offers no " + missing + ", which the saver needs");
  connection_->roundtrip();  // each output's description
  // The desktop window belongs to no output: it gets a null one and the id 0.
  if (windowed_) windows_.push_back(std::make_unique<WaylandWindow>(globals_, nullptr, 0));
  follow_outputs();
  if (windows_.empty()) throw Failure("no output to show the ride on: " + compositor + " has none");
  const auto limit = std::chrono::steady_clock::now() + FIRST_CONFIGURE_LIMIT;
  // One sized window is enough to go on; the others are waited for in screens, through
  // first_frames_.
  while (!any_shown()) {
    const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(limit - std::chrono::steady_clock::now());
    if (left.count() <= 0) throw Failure(compositor + " did not show the saver's windows within 10 s");
    // This returns after the first batch of events, which may be unrelated to a window, so the
    // time left is worked out anew on each turn.
    connection_->dispatch(static_cast<int>(left.count()));
    follow_outputs();
  }
}

WaylandDesktop::~WaylandDesktop() { tear_down(); }

// Destroys users before what they were made from: windows and seats, then outputs, then the
// managers and globals, and the registry last. Each pointer is tested because set_up may have
// failed before it was bound.
void WaylandDesktop::tear_down() {
  windows_.clear();
  seats_.clear();
  for (auto& o : outputs_) drop(*o);
  if (xdg_outputs_) zxdg_output_manager_v1_destroy(xdg_outputs_);
  if (globals_.fractions) wp_fractional_scale_manager_v1_destroy(globals_.fractions);
  if (globals_.viewporter) wp_viewporter_destroy(globals_.viewporter);
  if (globals_.wm_base) xdg_wm_base_destroy(globals_.wm_base);
  if (globals_.shm) wl_shm_destroy(globals_.shm);
  if (globals_.compositor) wl_compositor_destroy(globals_.compositor);
  if (registry_) wl_registry_destroy(registry_);
  registry_ = nullptr;
  outputs_.clear();
  xdg_outputs_ = nullptr;
  globals_ = {};
}

// Runs inside a dispatch, at start and again whenever something is plugged in later. Interfaces
// not named here are ignored.
void WaylandDesktop::announced(wl_registry* registry, uint32_t name, const char* interface, uint32_t version) {
  const std::string is = interface;
  if (is == wl_compositor_interface.name) {
    // Version 3 scales the frames to the output; version 4 takes damage in frame pixels.
    globals_.compositor = bind<wl_compositor>(registry, name, &wl_compositor_interface, version, 4);
    globals_.compositor_version = std::min(version, 4u);
  } else if (is == wl_shm_interface.name) {
    globals_.shm = bind<wl_shm>(registry, name, &wl_shm_interface, version, 1);
  } else if (is == xdg_wm_base_interface.name) {
    globals_.wm_base = bind<xdg_wm_base>(registry, name, &xdg_wm_base_interface, version, 1);
    xdg_wm_base_add_listener(globals_.wm_base, &WM_BASE_LISTENER, this);
  } else if (is == wp_viewporter_interface.name) {
    globals_.viewporter = bind<wp_viewporter>(registry, name, &wp_viewporter_interface, version, 1);
  } else if (is == wp_fractional_scale_manager_v1_interface.name) {
    globals_.fractions = bind<wp_fractional_scale_manager_v1>(registry, name, &wp_fractional_scale_manager_v1_interface,
                                                              version, 1);
  } else if (is == zxdg_output_manager_v1_interface.name) {
    xdg_outputs_ = bind<zxdg_output_manager_v1>(registry, name, &zxdg_output_manager_v1_interface, version, 3);
    // Globals may come in any order: outputs announced before this manager get their layout object
    // now, later ones when they are announced.
    for (auto& o : outputs_) watch_layout(*o);
  } else if (is == wl_output_interface.name) {
    // Held by pointer so that its address, which the listeners keep, stays the same when the
    // vector grows.
    auto o = std::make_unique<WaylandOutput>();
    o->global = name;
    o->output = bind<wl_output>(registry, name, &wl_output_interface, version, 4);
    wl_output_add_listener(o->output, &OUTPUT_LISTENER, o.get());
    watch_layout(*o);
    outputs_.push_back(std::move(o));
  } else if (is == wl_seat_interface.name) {
    auto* seat = bind<wl_seat>(registry, name, &wl_seat_interface, version, 5);
    seats_.push_back(std::make_unique<WaylandInput>(
        seat, name,
        [this](wl_surface* surface) -> std::optional<PointerPos> {
          // Searched at each call, since windows come and go during the seat's life. A surface
          // that is none of ours has no origin.
          for (const auto& w : windows_)
            if (w->surface() == surface) return w->origin();
          return std::nullopt;
        },
        input_));
  }
}

// Does nothing without the manager or when the output is already watched, so both orders of
// announcement can call it.
void WaylandDesktop::watch_layout(WaylandOutput& output) {
  if (!xdg_outputs_ || output.xdg) return;
  output.xdg = zxdg_output_manager_v1_get_xdg_output(xdg_outputs_, output.output);
  zxdg_output_v1_add_listener(output.xdg, &XDG_OUTPUT_LISTENER, &output);
}

// The number may be a seat's, an output's or that of a global not followed here; an unknown one
// changes nothing.
void WaylandDesktop::removed(uint32_t name) {
  std::erase_if(seats_, [&](const auto& s) { return s->global == name; });
  const auto gone = std::find_if(outputs_.begin(), outputs_.end(), [&](const auto& o) { return o->global == name; });
  if (gone == outputs_.end()) return;
  // Its window first: a window must not outlive the output it is full screen on. Its ride is
  // forgotten, so that a mirrored twin still there gets a window at the next follow.
  std::erase_if(windows_, [&](const auto& w) {
    if (w->output != gone->get()) return false;
    follower_.forget(w->id);
    return true;
  });
  drop(**gone);
  outputs_.erase(gone);
}

// Compares the described outputs with the rides already open and applies the difference. Called
// after each dispatch, because the listeners change the records but open no windows.
void WaylandDesktop::follow_outputs() {
  if (windowed_) {
    int scale = 1;
    // The window is tied to no output, so it takes the largest scale: with outputs at 1 and 2, it
    // gets 2.
    for (const auto& o : outputs_) scale = std::max(scale, o->scale);
    windows_.front()->entered_scale = scale;
    return;
  }
  rects_.clear();
  // An output still waiting for its done event may have a half-filled rectangle, so it is left out
  // until then.
  for (const auto& o : outputs_)
    if (o->described) rects_.push_back(rect_of(*o));
  const RideChange change = follower_.follow(rects_);
  for (const DisplayRide& ride : change.open) {
    // The follower deals in rectangles, so the output is found again by its own. Of mirrored
    // outputs with equal rectangles, the first is taken.
    const auto on = std::find_if(outputs_.begin(), outputs_.end(),
                                 [&](const auto& o) { return o->described && rect_of(*o) == ride.rect; });
    windows_.push_back(std::make_unique<WaylandWindow>(globals_, on->get(), ride.id));
  }
  // New windows are added before old ones are closed.
  std::erase_if(windows_, [&](const auto& w) {
    return std::find(change.close.begin(), change.close.end(), w->id) != change.close.end();
  });
}

bool WaylandDesktop::any_shown() const {
  return std::any_of(windows_.begin(), windows_.end(), [](const auto& w) { return w->shown(); });
}

// Takes what has arrived without waiting, then moves the events the seats gathered into the
// caller's list, after those already there. A close request is not reset here, so it adds a Quit
// at each call while it stands.
void WaylandDesktop::pump(std::vector<InputEvent>& input) {
  connection_->dispatch(0);
  follow_outputs();
  input.insert(input.end(), input_.begin(), input_.end());
  input_.clear();
  for (const auto& w : windows_)
    if (w->close_requested) input.push_back({InputEvent::Kind::Quit});
}

// Rebuilds the list from the current windows, skipping those without a size yet. Surfaces are
// listed even while first frames are held back; may_draw tells the caller whether to draw into
// each one.
bool WaylandDesktop::screens(std::vector<RideScreen>& list) {
  list.clear();
  layout_.clear();
  for (const auto& o : outputs_)
    if (o->described) layout_.push_back({o->at.x, o->at.y, o->logical_w(), o->logical_h()});
  // Worked out over all windows before the loop, so that they all get the same answer for this
  // frame.
  const bool all_sized = std::all_of(windows_.begin(), windows_.end(), [](const auto& w) { return w->shown(); });
  const bool open = first_frames_.open(all_sized, steady_seconds());
  const WaylandWindow* spanning = nullptr;
  for (const auto& w : windows_) {
    if (!w->shown()) continue;
    // A kiosk compositor lays every window over the whole layout: one of them shows every
    // output's ride, and the others, never drawn, stay unmapped beneath it.
    if (spanning && w->size() == spanning->size()) {
      w->hide();
      continue;
    }
    bool may_draw = false;
    const std::vector<SDL_Surface*>& surfaces = w->next_frame(layout_, open, may_draw);
    if (w->spans() && !spanning) spanning = w.get();
    // Window 2 gives its rides the ids 128, 129 and so on, apart from window 3's, which start at
    // 192, as long as a window has at most 64.
    for (std::size_t i = 0; i < surfaces.size(); ++i)
      list.push_back({w->id * RIDES_PER_WINDOW + static_cast<int>(i), surfaces[i], may_draw});
  }
  return true;
}

// Comes after the surfaces from screens have been drawn.
bool WaylandDesktop::present() {
  for (const auto& w : windows_) w->present();
  // Sent now rather than at the next frame's look at the events; a failure shows there.
  wl_display_flush(connection_->display());
  return true;
}

}  // namespace gladewend
