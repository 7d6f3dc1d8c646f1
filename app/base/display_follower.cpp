/*
 * Keeps a list of rides in step with the desktop's displays. Each look first goes through a check
 * that builds no lists; when that finds a difference, follow_layout works out which rectangles to
 * close and open. The result is applied to the list and returned with ids.
 */
#include "display_follower.h"

#include <algorithm>

namespace gladewend {

// follow_layout's rule, asked without building its lists: every display with area has its
// ride and every ride its display, or no display has area at all.
bool DisplayFollower::unchanged(const std::vector<DisplayRect>& displays) const {
  const auto has_ride = [&](const DisplayRect& d) {
    return std::any_of(rides_.begin(), rides_.end(), [&](const DisplayRide& r) { return r.rect == d; });
  };
  bool any = false;
  for (const DisplayRect& d : displays) {
    if (d.w <= 0 || d.h <= 0) continue;
    any = true;
    if (!has_ride(d)) return false;
  }
  // With displays present, each one with area has its ride by now; what is left to find is a ride
  // whose rectangle is gone.
  return !any || std::all_of(rides_.begin(), rides_.end(), [&](const DisplayRide& r) {
    return std::find(displays.begin(), displays.end(), r.rect) != displays.end();
  });
}

RideChange DisplayFollower::follow(const std::vector<DisplayRect>& displays) {
  if (unchanged(displays)) return {};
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
    // The counter only rises, so a display that leaves and comes back gets a fresh id: 0 is
    // closed, 1 opened.
    change.open.push_back({next_id_++, d});
    rides_.push_back(change.open.back());
  }
  return change;
}

void DisplayFollower::forget(int id) {
  std::erase_if(rides_, [&](const DisplayRide& r) { return r.id == id; });
}

}  // namespace gladewend
