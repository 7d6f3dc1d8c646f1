#pragma once
// The presenter over SDL's windows (on X11, or on a display SDL reaches by a driver the user
// names): SDL started for the saver, a window on every display, SDL's events turned into the
// saver's input, and on X the dark watch with SDL's own wait while nothing can be seen.
#include <SDL.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "dark_watch.h"
#include "presenter.h"
#include "saver_windows.h"
#include "sdl_session.h"

namespace gladewend {

class SdlPresenter final : public Presenter {
 public:
  // Starts SDL's video system, with `unreached` the displays tried before it (phrases: why
  // each could not be reached), and opens the windows, black until the first frame. A Failure
  // with one line when SDL finds no display that shows anything. The frames' time comes from
  // `clock`.
  SdlPresenter(bool windowed, std::vector<std::string> unreached, std::unique_ptr<FrameClock> clock);

  FrameClock& clock() override { return *clock_; }
  bool screens(std::vector<RideScreen>& list) override;
  void pump(std::vector<InputEvent>& input) override;
  bool present() override;
  bool dark() override;
  // Sleeps in SDL's wait on the display connection, which input ends at once.
  void idle(int ms) override;

 private:
  void take(const SDL_Event& e, std::vector<InputEvent>& input);

  std::unique_ptr<FrameClock> clock_;
  SdlSession session_;  // first in, last out: the windows need SDL's video system
  std::optional<SaverWindows> windows_;
  bool on_x11_ = false;
  bool presented_ = false;               // the first frame is out
  std::unique_ptr<DarkWatch> darkness_;  // on X only, from the first frame on; elsewhere the ride is always drawn
  std::optional<SDL_Event> waited_;      // an event the dark wait took from the queue
  std::vector<unsigned long> x_windows_;  // kept, so that the dark watch's look allocates nothing
};

}  // namespace gladewend
