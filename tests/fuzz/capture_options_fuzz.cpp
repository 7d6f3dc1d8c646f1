// Capture's arguments, --frames among them, after a --capture: what is taken is what its parser
// accepts, and a --frames that is no range has a one-line complaint.
#include <cmath>
#include <cstdint>

#include "capture_args.h"
#include "kept_frames.h"
#include "fuzz_input.h"
#include "one_line.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace gladewend;
  auto args = fuzz::arguments(data, size);
  args.insert(args.begin(), "--capture");
  const CaptureArgs c = read_capture_args(args, 0);
  fuzz::require(c.w > 0 && c.h > 0, "a frame size of no pixels");
  fuzz::require(std::isfinite(c.seconds), "a duration that is not finite");
  fuzz::require(!(c.frames && !c.frames_error.empty()), "a frame range and a complaint about it");
  if (c.frames) fuzz::require(c.frames->first >= 0 && c.frames->first <= c.frames->last, "a range that runs backwards");
  if (!c.frames_error.empty()) fuzz::require_one_line(one_line(c.frames_error));
  for (const std::string& a : args) {
    if (const auto s = parse_size(a)) fuzz::require(s->w > 0 && s->h > 0, "a parsed size of no pixels");
    if (const auto r = parse_frame_range(a)) {
      fuzz::require(r->first <= r->last, "a parsed range that runs backwards");
      fuzz::require(range_frame_name(r->last).size() >= 12, "a frame name shorter than six digits");
    }
    if (const auto d = parse_duration(a)) capture_frame_count(*d);
  }
  capture_frame_count(c.seconds);
  return 0;
}
