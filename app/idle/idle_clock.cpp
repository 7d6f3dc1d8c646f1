#include "idle_clock.h"

namespace gladewend {

IdleVerdict IdleClock::look(std::uint64_t idle_ms, bool ride_running, bool inhibited) {
  if (idle_ms < limit_ms_) {
    armed_ = true;
    // The idle time can only have grown by the wait, or restarted from 0 with input: asking
    // again when the limit would be reached misses nothing.
    return {false, static_cast<int>(limit_ms_ - idle_ms)};
  }
  if (!armed_ || ride_running || inhibited) return {false, RECHECK_MS};
  armed_ = false;
  return {true, RECHECK_MS};
}

}  // namespace gladewend
