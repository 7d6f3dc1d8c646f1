// The saver's command line, any arguments: one mode comes of it, and it never throws.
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
  // Whatever the arguments hold, a message quoting them stays one line.
  for (const std::string& a : args) {
    const std::string line = one_line("bad argument " + a);
    fuzz::require(std::none_of(line.begin(), line.end(), [](unsigned char c) { return c < 0x20 || c == 0x7f; }),
                  "a control character left in a message");
  }
  return 0;
}
