#include "display_follower.h"

#include <algorithm>

namespace gladewend {

RideChange DisplayFollower::follow(const std::vector<DisplayRect>& displays) {
  std::vector<DisplayRect> shown;
  for (const DisplayRide& r : rides_) shown.push_back(r.rect);
  const LayoutChange layout = follow_layout(shown, displays);
  RideChange change;
  std::erase_if(rides_, [&](const DisplayRide& r) {
    if (std::find(layout.close.begin(), layout.close.end(), r.rect) == layout.close.end()) return false;
    change.close.push_back(r.id);
    return true;
  });
  for (const DisplayRect& d : layout.open) {
    change.open.push_back({next_id_++, d});
    rides_.push_back(change.open.back());
  }
  return change;
}

void DisplayFollower::forget(int id) {
  std::erase_if(rides_, [&](const DisplayRide& r) { return r.id == id; });
}

}  // namespace gladewend
