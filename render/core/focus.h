#pragma once
// The focus of a picture: the point the ride zooms toward and the motes come from. Where lines
// converge, their meeting point; else the region that stands out; else the middle. The shipped
// painting is never analysed: its composition gives VP. No SDL here.
#include "constants.h"
#include "focus_image.h"

namespace gladewend {

struct PictureFocus {
  enum class Kind { Vanishing, Salient, Middle };
  NormPoint at;  // fractions of the picture's width and height, 0 to 1
  Kind kind;
};

PictureFocus find_focus(const FocusImage& img);

// The focus of decoded pixels, found on a reduced copy of them.
PictureFocus find_focus(const PixelRect& px, ChannelShifts shifts);

}  // namespace gladewend
