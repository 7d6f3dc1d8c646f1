#pragma once
// The input a saver front end reads, whichever way it reaches the screen: each event's kind,
// and pointer positions on the desktop. No SDL, no Wayland here.

namespace gladewend {

struct InputEvent {
  enum class Kind { KeyDown, ButtonDown, Motion, Quit, Other };
  Kind kind;
  int x = 0, y = 0;  // pointer position in desktop pixels, for Motion
};

struct PointerPos {
  int x, y;
  bool operator==(const PointerPos&) const = default;
};

// A position in a window's pixels on the desktop, given the window's top-left corner there.
// Sums beyond the range of int are held at its ends.
PointerPos on_desktop(PointerPos window_origin, PointerPos in_window);

}  // namespace gladewend
