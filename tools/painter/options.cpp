#include "options.h"

#include <charconv>

namespace painter {
namespace {

// Each side at least 2 pixels (the smallest plate the program accepts) and at most 16384, so
// a mistyped size cannot ask for gigabytes of canvas.
constexpr int kMinSide = 2;
constexpr int kMaxSide = 16384;

bool parse_int(const std::string& text, int& out) {
  const char* end = text.data() + text.size();
  auto [p, ec] = std::from_chars(text.data(), end, out);
  return ec == std::errc{} && p == end;
}

bool parse_size(const std::string& text, int& w, int& h) {
  const auto x = text.find_first_of("xX");
  if (x == std::string::npos) return false;
  return parse_int(text.substr(0, x), w) && parse_int(text.substr(x + 1), h) && w >= kMinSide &&
         h >= kMinSide && w <= kMaxSide && h <= kMaxSide;
}

bool parse_seed(const std::string& text, uint64_t& seed) {
  const char* end = text.data() + text.size();
  auto [p, ec] = std::from_chars(text.data(), end, seed);
  return !text.empty() && ec == std::errc{} && p == end;
}

}  // namespace

std::string usage() {
  return "usage: painter [-o PATH] [--size WxH] [--seed N]  (defaults: plate.png, 2400x1800, 583)";
}

ParsedOptions parse_options(const std::vector<std::string>& args) {
  ParsedOptions r;
  Options& o = r.options;
  for (std::size_t i = 0; i < args.size(); ++i) {
    const std::string& a = args[i];
    const bool has_value = i + 1 < args.size();
    if (a == "-h" || a == "--help") {
      o.help = true;
    } else if (a == "-o" || a == "--output") {
      if (!has_value || args[i + 1].empty()) return {o, "painter: " + a + " needs a file path"};
      o.output = args[++i];
    } else if (a == "--size") {
      if (!has_value) return {o, "painter: --size needs a value such as 2400x1800"};
      if (!parse_size(args[i + 1], o.width, o.height))
        return {o, "painter: bad size '" + args[i + 1] +
                       "' (expected WxH, each side from 2 to 16384, e.g. 2400x1800)"};
      ++i;
    } else if (a == "--seed") {
      if (!has_value || !parse_seed(args[i + 1], o.seed))
        return {o, "painter: bad seed '" + (has_value ? args[i + 1] : std::string()) +
                       "' (expected a non-negative integer)"};
      ++i;
    } else {
      return {o, "painter: unknown option '" + a + "'; " + usage()};
    }
  }
  return r;
}

}  // namespace painter
