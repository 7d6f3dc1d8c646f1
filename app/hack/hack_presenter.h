#pragma once
// The presenter over a screen-saver daemon's window (or the root window): one screen, the
// window's, at its size; no input read; frames at the settings' pace. A stop signal or the
// window taken away ends the run at once, the frame in hand undrawn or unpresented: a daemon
// sends SIGTERM and destroys the window at the same moment, in either order.
#include <optional>
#include <vector>

#include "dark_watch.h"
#include "foreign_window.h"
#include "paced_clock.h"
#include "presenter.h"

namespace gladewend {

class HackPresenter final : public Presenter {
 public:
  // Opens the window (the root window when empty); a Failure naming it when it cannot be drawn
  // into.
  HackPresenter(std::optional<unsigned long> window, std::int64_t delay_us);

  FrameClock& clock() override { return clock_; }
  bool screens(std::vector<RideScreen>& list) override;
  bool present() override;
  bool dark() override;
  // Sleeps; a stop signal cuts the sleep short.
  void idle(int ms) override;

 private:
  ForeignWindow window_;
  DarkWatch darkness_;
  std::vector<unsigned long> watched_;  // the window's id, kept so that no look allocates
  PacedClock clock_;
};

}  // namespace gladewend
