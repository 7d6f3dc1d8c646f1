#pragma once
// A seat's keyboard, pointer and touch screen, turned into the saver's input events. Pointer
// positions are taken in the layout of all outputs (the output's corner plus the position on
// its window), so that a move from one output's window into the next counts like any other.
// The cursor is hidden on every entry into one of our windows. Keys already held when a
// window gets the keyboard's focus are not presses.
#include <wayland-client.h>

#include <functional>
#include <optional>
#include <vector>

#include "input_event.h"

namespace gladewend {

class WaylandInput {
 public:
  // `origin_of` gives the layout corner of one of our windows' surfaces, none for another.
  using Origin = std::function<std::optional<PointerPos>(wl_surface*)>;
  WaylandInput(wl_seat* seat, uint32_t global, Origin origin_of, std::vector<InputEvent>& events);
  ~WaylandInput();
  WaylandInput(const WaylandInput&) = delete;
  WaylandInput& operator=(const WaylandInput&) = delete;

  const uint32_t global;  // the seat's name in the registry

 private:
  static const wl_seat_listener SEAT_LISTENER;
  static const wl_pointer_listener POINTER_LISTENER;
  static const wl_keyboard_listener KEYBOARD_LISTENER;
  static const wl_touch_listener TOUCH_LISTENER;
  void capabilities(uint32_t caps);
  void moved(wl_fixed_t sx, wl_fixed_t sy);

  wl_seat* seat_;
  Origin origin_of_;
  std::vector<InputEvent>& events_;
  wl_pointer* pointer_ = nullptr;
  wl_keyboard* keyboard_ = nullptr;
  wl_touch* touch_ = nullptr;
  wl_surface* under_pointer_ = nullptr;
};

}  // namespace gladewend
