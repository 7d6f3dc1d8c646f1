#pragma once
// The rides of a desktop's displays, each kept under the id its scene is kept by, from one look
// at the displays to the next: `follow_layout`'s rule (mirrored displays share one ride, a
// rectangle without area is no display, a layout without any display changes nothing) over a
// list that remembers which ride shows which rectangle. Both presenters follow their displays
// through it.
#include <vector>

#include "display_layout.h"

namespace gladewend {

struct DisplayRide {
  int id;
  DisplayRect rect;
  bool operator==(const DisplayRide&) const = default;
};

struct RideChange {
  std::vector<int> close;          // the ids of rides whose display is gone
  std::vector<DisplayRide> open;   // a ride for each new display, under an id not used before
  bool operator==(const RideChange&) const = default;
};

class DisplayFollower {
 public:
  // The change that the desktop's displays now ask for, already applied to `rides`. Displays
  // that ask for no change (the look of almost every frame) allocate nothing.
  RideChange follow(const std::vector<DisplayRect>& displays);
  // Drops the ride `id` (its window could not be opened, or went with its output): the next
  // `follow` opens a new one if its display is still there.
  void forget(int id);
  const std::vector<DisplayRide>& rides() const { return rides_; }

 private:
  bool unchanged(const std::vector<DisplayRect>& displays) const;

  std::vector<DisplayRide> rides_;
  int next_id_ = 0;
};

}  // namespace gladewend
