#include "options.h"

#include <algorithm>
#include <cctype>

namespace gladewend {

namespace {

std::string lower(std::string s) {
  for (char& c : s) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return s;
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
  o.windowed = has("--windowed");
  return o;
}

}  // namespace gladewend
