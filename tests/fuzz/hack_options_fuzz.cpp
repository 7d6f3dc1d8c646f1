// Hack mode's window: its options and XSCREENSAVER_WINDOW. The input's first argument is the
// variable's value (the byte 0x01 alone: unset), the rest the command line. A window is named
// or a one-line Failure says why not.
#include <cstdint>

#include "failure.h"
#include "fuzz_input.h"
#include "hack_target.h"
#include "one_line.h"
#include "options.h"
#include "window_id.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace gladewend;
  auto args = fuzz::arguments(data, size);
  const std::string daemon_window = args.front();
  args.erase(args.begin());
  const Options o = read_options(args);
  if (o.mode != Mode::Hack || !o.error.empty()) return 0;
  try {
    const HackTarget target = hack_target(o.hack, daemon_window == "\x01" ? nullptr : daemon_window.c_str());
    if (target.window) {
      fuzz::require(*target.window != 0 && *target.window < (1ul << 29), "a window id no X server hands out");
      fuzz::require(parse_window_id(window_name(*target.window)) == target.window, "a window's name that reads back wrong");
    }
  } catch (const Failure& f) {
    fuzz::require(f.status != 0, "a failure that ends with status 0");
    fuzz::require_one_line(one_line(f.what()));
  }
  return 0;
}
