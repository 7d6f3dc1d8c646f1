#pragma once
// The idle mode's clock where the session is asked for its idle time rather than told when it
// has passed (the X server's MIT-SCREEN-SAVER, GNOME's idle monitor): when to start a ride and
// when to ask again. One ride per idle stretch: after a ride has started, the next waits until
// input has been seen (an idle time below the limit), so a ride that ends without input (a
// failure, a window closed by the compositor) is not started again and again.
#include <cstdint>

namespace gladewend {

struct IdleVerdict {
  bool start;      // start a ride now
  int wait_ms;     // then ask again after this long
  bool operator==(const IdleVerdict&) const = default;
};

class IdleClock {
 public:
  // How often the clock asks while the session is idle and no ride may start (a ride running,
  // one already started in this idle stretch, or an inhibitor held), in milliseconds: input
  // then resets nothing that the clock waits for, so it only has to notice it soon.
  static constexpr int RECHECK_MS = 1000;

  explicit IdleClock(std::uint32_t limit_ms) : limit_ms_(limit_ms) {}

  // `idle_ms` as the session reports it now; `ride_running` while a ride of ours runs;
  // `inhibited` while something in the session asks for no screen saver.
  IdleVerdict look(std::uint64_t idle_ms, bool ride_running, bool inhibited);

 private:
  std::uint32_t limit_ms_;
  bool armed_ = true;  // no ride started since input was last seen
};

}  // namespace gladewend
