// The choice of the saver's display path from its three variables. The input is the three
// values separated by NUL bytes (the byte 0x01 alone: unset), and a last byte whose low bit is
// whether the compositor answers. The compositor is asked at most once, and only when the answer
// depends on it.
#include <cstdint>

#include "display_path.h"
#include "fuzz_input.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace gladewend;
  if (size == 0) return 0;
  const bool answers = data[size - 1] & 1;
  auto values = fuzz::arguments(data, size - 1);
  values.resize(3);
  auto value = [&](int i) { return values[i] == "\x01" ? nullptr : values[i].c_str(); };
  int asked = 0;
  const DisplayPath path = choose_display_path(value(0), value(1), value(2), [&] {
    ++asked;
    return answers;
  });
  fuzz::require(asked <= 1, "the compositor asked more than once");
  const DisplayPath other = choose_display_path(value(0), value(1), value(2), [&] { return !answers; });
  fuzz::require(asked == 1 || other == path, "a choice that depends on an answer it never asked for");
  const bool named = (value(1) && *value(1)) || (value(2) && *value(2));
  if (!(value(0) && *value(0)) && !named) fuzz::require(path == DisplayPath::Sdl, "Wayland chosen with no compositor named");
  return 0;
}
