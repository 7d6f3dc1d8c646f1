// The saver's command line, any arguments: one mode comes of it, it never throws, and what it
// says about them (the one error) is one line.
#include <algorithm>
#include <cstdint>

#include "fuzz_input.h"
#include "one_line.h"
#include "options.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace gladewend;
  const auto args = fuzz::arguments(data, size);
  const Options o = read_options(args);
  fuzz::require(o.mode != Mode::Saver || o.capture == CaptureArgs{}, "capture arguments outside capture mode");
  fuzz::require(!o.windowed || o.mode == Mode::Saver, "a window asked for outside the saver");
  fuzz::require(o.ride.delay_us >= 0, "a negative time between frames");
  if (!o.error.empty()) fuzz::require_one_line(one_line(o.error));
  // Whatever the arguments hold, a message quoting them stays one line.
  for (const std::string& a : args) {
    const std::string line = one_line("bad argument " + a);
    fuzz::require(std::none_of(line.begin(), line.end(), [](unsigned char c) { return c < 0x20 || c == 0x7f; }),
                  "a control character left in a message");
  }
  return 0;
}
