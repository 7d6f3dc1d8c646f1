#include "options.h"

#include <algorithm>

#include "lower.h"

namespace gladewend {

namespace {

// The first -window-id wins over -root: a daemon that names a window means that one. Fills
// `hack` and says yes when either is there.
bool read_hack_args(const std::vector<std::string>& args, const std::vector<std::string>& lowered, HackArgs& hack) {
  for (std::size_t i = 0; i < lowered.size(); ++i) {
    if (lowered[i] != "-window-id" && lowered[i] != "--window-id") continue;
    hack.target = HackArgs::Target::WindowId;
    if (i + 1 < args.size()) hack.id = args[i + 1];
    return true;
  }
  for (const std::string& a : lowered)
    if (a == "-root" || a == "--root") return true;
  return false;
}

}  // namespace

Options read_options(const std::vector<std::string>& args) {
  std::vector<std::string> lowered;
  lowered.reserve(args.size());
  for (const std::string& a : args) lowered.push_back(lower(a));
  auto has = [&](const char* option) {
    return std::find(lowered.begin(), lowered.end(), option) != lowered.end();
  };

  Options o;
  // Capture is examined first: it takes over even when other options stand beside it.
  auto capture = std::find(lowered.begin(), lowered.end(), "--capture");
  if (capture != lowered.end()) {
    o.mode = Mode::Capture;
    o.capture = read_capture_args(args, static_cast<std::size_t>(capture - lowered.begin()));
    return o;
  }
  if (has("--version")) {
    o.mode = Mode::Version;
    return o;
  }
  if (has("--help") || has("-h")) {
    o.mode = Mode::Help;
    return o;
  }
  if (read_hack_args(args, lowered, o.hack)) {
    o.mode = Mode::Hack;
    return o;
  }
  o.windowed = has("--windowed");
  return o;
}

}  // namespace gladewend
