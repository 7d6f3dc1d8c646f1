#pragma once
// Capture's presenter: one offscreen screen of the asked size, a clock that counts frames at a
// fixed CAPTURE_FPS whatever the machine's speed, and a `present` that hands the kept frames to
// the writer. No input, no pace: frames follow each other as fast as they are drawn.
#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "capture_args.h"
#include "frame_writer.h"
#include "presenter.h"
#include "sdl_session.h"

namespace gladewend {

class CapturePresenter final : public Presenter {
 public:
  // Starts SDL (on the driver SDL_VIDEODRIVER names) and opens the screen of args.w × args.h;
  // the run has `total` frames.
  CapturePresenter(const CaptureArgs& args, std::int64_t total);

  FrameClock& clock() override { return clock_; }
  // The screen, until every frame is drawn, a stop signal arrived or a frame could not be written.
  bool screens(std::vector<RideScreen>& list) override;
  // Makes the folder and starts the writer.
  void begin() override;
  bool present() override;

  // Waits until every kept frame is written; the writer's failure is thrown from here.
  void finish();
  // The frames presented so far.
  std::int64_t frames() const { return presented_; }

 private:
  class FixedClock final : public FrameClock {
   public:
    void start() override { frame_ = 0; }
    FrameTime next() override;

   private:
    std::int64_t frame_ = 0;
  };

  const CaptureArgs& args_;
  const std::int64_t total_;
  FixedClock clock_;
  SdlSession sdl_;
  WindowPtr window_;
  SDL_Surface* screen_;
  std::map<std::int64_t, std::string> checks_;
  std::optional<FrameWriter> writer_;  // from `begin` on
  std::int64_t presented_ = 0;
};

}  // namespace gladewend
