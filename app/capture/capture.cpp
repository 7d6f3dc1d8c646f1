#include "capture.h"

#include <string>

#include "capture_presenter.h"
#include "failure.h"
#include "frame_file.h"
#include "ride_loop.h"
#include "stop_signals.h"

namespace gladewend {

namespace {

std::string stop_line(int signal, std::int64_t frame, std::int64_t total) {
  return "capture stopped by " + std::string(stop_signal_name(signal)) + " at frame " + std::to_string(frame) +
         " of " + std::to_string(total);
}

}  // namespace

int run_capture(PlateLoad& plate, const CaptureArgs& args) {
  const std::int64_t total = capture_frame_count(args.seconds);
  // Until the frames begin, a stop ends the run at once, with the line it ends with later.
  end_at_once_with([&](int signal) { return stop_line(signal, 0, total); });
  remove_temporaries_on_fatal_signals();
  CapturePresenter presenter(args, total);
  // A stop ends a capture after the frame in hand, or before its first frame while the plate
  // decodes.
  stop_after_frame();
  ride(presenter, plate, false);
  presenter.finish();
  if (stop_requested())
    throw Failure(stop_line(stop_signal(), presenter.frames(), total), 128 + stop_signal());
  return 0;
}

}  // namespace gladewend
