/*
 * Latches open once all windows are sized or the wait since the first call ends.
 */
#include "first_frames.h"

namespace gladewend {

bool FirstFrames::open(bool all_sized, double now) {
  if (open_) return true;
  if (!first_seen_) first_seen_ = now;
  open_ = all_sized || now - *first_seen_ >= FIRST_FRAMES_WAIT_S;
  return open_;
}

}  // namespace gladewend
