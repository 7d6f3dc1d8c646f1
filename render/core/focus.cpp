/*
 * Tries two detectors in order of preference on one reduced image, the second running only when
 * the first finds nothing.
 */
#include "focus.h"

#include "salience.h"
#include "vanishing_point.h"

namespace gladewend {

PictureFocus find_focus(const FocusImage& img) {
  if (const auto vp = find_vanishing_point(img)) return PictureFocus{vp->at, PictureFocus::Kind::Vanishing};
  if (const auto region = find_salient_region(img)) return PictureFocus{region->at, PictureFocus::Kind::Salient};
  return PictureFocus{NormPoint{0.5, 0.5}, PictureFocus::Kind::Middle};
}

PictureFocus find_focus(const PixelRect& px, ChannelShifts shifts) {
  // The point needs no scaling back, being in fractions of the sides.
  return find_focus(reduce_for_focus(px, shifts));
}

}  // namespace gladewend
