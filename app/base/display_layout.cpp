/*
 * Compares two lists of rectangles by linear search and reports what only one of them holds.
 */
#include "display_layout.h"

#include <algorithm>

namespace gladewend {

namespace {

bool contains(const std::vector<DisplayRect>& rects, const DisplayRect& r) {
  return std::find(rects.begin(), rects.end(), r) != rects.end();
}

}  // namespace

LayoutChange follow_layout(const std::vector<DisplayRect>& shown, const std::vector<DisplayRect>& displays) {
  std::vector<DisplayRect> wanted;
  // Two equal rectangles 0,0 1920x1080 leave one entry here.
  for (const DisplayRect& d : displays)
    if (d.w > 0 && d.h > 0 && !contains(wanted, d)) wanted.push_back(d);
  // Without this return an empty list would close each ride shown.
  if (wanted.empty()) return {};
  LayoutChange change;
  for (const DisplayRect& s : shown)
    if (!contains(wanted, s)) change.close.push_back(s);
  for (const DisplayRect& d : wanted)
    if (!contains(shown, d)) change.open.push_back(d);
  return change;
}

}  // namespace gladewend
