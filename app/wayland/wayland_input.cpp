/*
 * Turns one Wayland seat's events into entries in an event list that the caller owns and this
 * object only refers to. The seat's capabilities event decides which devices exist; each device
 * gets a listener that appends to the list during dispatch. Pointer motion carries no surface, so
 * the surface of the last enter is remembered and its layout corner looked up through the caller's
 * function at each move. Clicks, key presses and touches are recorded without a position.
 */
#include "wayland_input.h"

#include <unistd.h>

namespace gladewend {

namespace {

// The release request exists only from a certain version of the interface on; with an older one
// just the client's own object can be destroyed. Null is accepted, and the pointer is nulled so
// that `capabilities` can create the device anew.
void release_pointer(wl_pointer*& p) {
  if (!p) return;
  if (wl_pointer_get_version(p) >= WL_POINTER_RELEASE_SINCE_VERSION) wl_pointer_release(p);
  else wl_pointer_destroy(p);
  p = nullptr;
}

void release_keyboard(wl_keyboard*& k) {
  if (!k) return;
  if (wl_keyboard_get_version(k) >= WL_KEYBOARD_RELEASE_SINCE_VERSION) wl_keyboard_release(k);
  else wl_keyboard_destroy(k);
  k = nullptr;
}

void release_touch(wl_touch*& t) {
  if (!t) return;
  if (wl_touch_get_version(t) >= WL_TOUCH_RELEASE_SINCE_VERSION) wl_touch_release(t);
  else wl_touch_destroy(t);
  t = nullptr;
}

WaylandInput* self(void* data) { return static_cast<WaylandInput*>(data); }

}  // namespace

// Nothing thrown here may cross the Wayland library's C code: the listeners only record.
const wl_seat_listener WaylandInput::SEAT_LISTENER = {
    .capabilities = [](void* data, wl_seat*, uint32_t caps) { self(data)->capabilities(caps); },
    .name = [](void*, wl_seat*, const char*) {},
};

// Events of no interest still have an empty handler, because libwayland aborts when an event
// arrives for a null one.
const wl_pointer_listener WaylandInput::POINTER_LISTENER = {
    .enter =
        [](void* data, wl_pointer* pointer, uint32_t serial, wl_surface* surface, wl_fixed_t sx, wl_fixed_t sy) {
          WaylandInput* in = self(data);
          // Set before `moved`, which reads it, and also for a surface that is not ours, whose
          // motions are then dropped there.
          in->under_pointer_ = surface;
          if (!in->origin_of_(surface)) return;
          wl_pointer_set_cursor(pointer, serial, nullptr, 0, 0);  // no cursor over the ride
          // The enter itself carries a position, so it is recorded as a motion.
          in->moved(sx, sy);
        },
    .leave = [](void* data, wl_pointer*, uint32_t, wl_surface*) { self(data)->under_pointer_ = nullptr; },
    .motion = [](void* data, wl_pointer*, uint32_t, wl_fixed_t sx, wl_fixed_t sy) { self(data)->moved(sx, sy); },
    .button =
        [](void* data, wl_pointer*, uint32_t, uint32_t, uint32_t, uint32_t state) {
          if (state == WL_POINTER_BUTTON_STATE_PRESSED) self(data)->events_.push_back({InputEvent::Kind::ButtonDown});
        },
    .axis = [](void*, wl_pointer*, uint32_t, uint32_t, wl_fixed_t) {},
    .frame = [](void*, wl_pointer*) {},
    .axis_source = [](void*, wl_pointer*, uint32_t) {},
    .axis_stop = [](void*, wl_pointer*, uint32_t, uint32_t) {},
    .axis_discrete = [](void*, wl_pointer*, uint32_t, int32_t) {},
    .axis_value120 = [](void*, wl_pointer*, uint32_t, int32_t) {},
};

// The keymap comes as a file descriptor that the client then owns: without the close, every keymap
// sent would leak one.
const wl_keyboard_listener WaylandInput::KEYBOARD_LISTENER = {
    .keymap = [](void*, wl_keyboard*, uint32_t, int32_t fd, uint32_t) { close(fd); },  // keys are keys
    // The keys held at this moment are not presses; only what comes after is.
    .enter = [](void*, wl_keyboard*, uint32_t, wl_surface*, wl_array*) {},
    .leave = [](void*, wl_keyboard*, uint32_t, wl_surface*) {},
    .key =
        [](void* data, wl_keyboard*, uint32_t, uint32_t, uint32_t, uint32_t state) {
          if (state == WL_KEYBOARD_KEY_STATE_PRESSED) self(data)->events_.push_back({InputEvent::Kind::KeyDown});
        },
    .modifiers = [](void*, wl_keyboard*, uint32_t, uint32_t, uint32_t, uint32_t, uint32_t) {},
    .repeat_info = [](void*, wl_keyboard*, int32_t, int32_t) {},
};

// A touch is a press, as a tap is a click.
const wl_touch_listener WaylandInput::TOUCH_LISTENER = {
    .down =
        [](void* data, wl_touch*, uint32_t, uint32_t, wl_surface*, int32_t, wl_fixed_t, wl_fixed_t) {
          // Each finger put down counts as a press of its own.
          self(data)->events_.push_back({InputEvent::Kind::ButtonDown});
        },
    .up = [](void*, wl_touch*, uint32_t, uint32_t, int32_t) {},
    .motion = [](void*, wl_touch*, uint32_t, int32_t, wl_fixed_t, wl_fixed_t) {},
    .frame = [](void*, wl_touch*) {},
    .cancel = [](void*, wl_touch*) {},
    .shape = [](void*, wl_touch*, int32_t, wl_fixed_t, wl_fixed_t) {},
    .orientation = [](void*, wl_touch*, int32_t, wl_fixed_t) {},
};

// The listeners keep `this` as their data, so the object must stay at its address, and `events`
// must outlive it.
WaylandInput::WaylandInput(wl_seat* seat, uint32_t global_, Origin origin_of, std::vector<InputEvent>& events)
    : global(global_), seat_(seat), origin_of_(std::move(origin_of)), events_(events) {
  wl_seat_add_listener(seat_, &SEAT_LISTENER, this);
}

WaylandInput::~WaylandInput() {
  release_pointer(pointer_);
  release_keyboard(keyboard_);
  release_touch(touch_);
  if (wl_seat_get_version(seat_) >= WL_SEAT_RELEASE_SINCE_VERSION) wl_seat_release(seat_);
  else wl_seat_destroy(seat_);
}

// `caps` is the whole set, not a change. With 3 (pointer and keyboard) followed by 2, the pointer
// is released and the existing keyboard kept, not created twice.
void WaylandInput::capabilities(uint32_t caps) {
  if ((caps & WL_SEAT_CAPABILITY_POINTER) && !pointer_) {
    pointer_ = wl_seat_get_pointer(seat_);
    wl_pointer_add_listener(pointer_, &POINTER_LISTENER, this);
  } else if (!(caps & WL_SEAT_CAPABILITY_POINTER)) {
    release_pointer(pointer_);
    // A released pointer delivers no leave, so the surface is forgotten here.
    under_pointer_ = nullptr;
  }
  if ((caps & WL_SEAT_CAPABILITY_KEYBOARD) && !keyboard_) {
    keyboard_ = wl_seat_get_keyboard(seat_);
    wl_keyboard_add_listener(keyboard_, &KEYBOARD_LISTENER, this);
  } else if (!(caps & WL_SEAT_CAPABILITY_KEYBOARD)) {
    release_keyboard(keyboard_);
  }
  if ((caps & WL_SEAT_CAPABILITY_TOUCH) && !touch_) {
    touch_ = wl_seat_get_touch(seat_);
    wl_touch_add_listener(touch_, &TOUCH_LISTENER, this);
  } else if (!(caps & WL_SEAT_CAPABILITY_TOUCH)) {
    release_touch(touch_);
  }
}

// With the output's corner at (1920, 0), a fixed-point x of 2688 is 10.5 pixels, cut to 10, and
// gives 1930 in the layout. Moves within one pixel are recorded too.
void WaylandInput::moved(wl_fixed_t sx, wl_fixed_t sy) {
  const auto origin = under_pointer_ ? origin_of_(under_pointer_) : std::nullopt;
  if (!origin) return;  // over a window that is not (or no longer) ours
  // Whole logical pixels, truncated toward zero.
  const PointerPos at = on_desktop(*origin, {wl_fixed_to_int(sx), wl_fixed_to_int(sy)});
  events_.push_back({InputEvent::Kind::Motion, at.x, at.y});
}

}  // namespace gladewend
