/*
 * Turns the argument list into Options plus an error text. parse_options walks the list once, and
 * each option that takes a value checks it through the small parsers and steps past it. The first
 * bad argument ends the walk with a message; if there is none, combination_error judges the
 * options as a whole.
 */
#include "options.h"

#include <charconv>

namespace painter {
namespace {

// Each side at least 2 pixels (the smallest plate the program accepts) and at most 16384, so
// a mistyped size cannot ask for gigabytes of canvas.
constexpr int MIN_SIDE = 2;
constexpr int MAX_SIDE = 16384;
// Icons from the smallest size desktops list (16) to the largest worth cutting from the plate.
constexpr int MIN_ICON = 16;
constexpr int MAX_ICON = 1024;

// The whole text must be the number: "48px" stops at the p and fails, as do empty text, a leading
// space or plus sign, and a value too big for int.
bool parse_int(const std::string& text, int& out) {
  const char* end = text.data() + text.size();
  auto [p, ec] = std::from_chars(text.data(), end, out);
  return ec == std::errc{} && p == end;
}

bool parse_size(const std::string& text, int& w, int& h) {
  // Splits at the first x, so "10x20x30" leaves "20x30" for the height, which parse_int refuses.
  // Both sides may be written before a check fails, so a false result means w and h are not to be
  // used.
  const auto x = text.find_first_of("xX");
  if (x == std::string::npos) return false;
  return parse_int(text.substr(0, x), w) && parse_int(text.substr(x + 1), h) && w >= MIN_SIDE &&
         h >= MIN_SIDE && w <= MAX_SIDE && h <= MAX_SIDE;
}

bool parse_seed(const std::string& text, uint64_t& seed) {
  const char* end = text.data() + text.size();
  // Parsing into an unsigned type refuses a minus sign, so "-1" is an error and does not wrap to a
  // huge seed.
  auto [p, ec] = std::from_chars(text.data(), end, seed);
  return !text.empty() && ec == std::errc{} && p == end;
}

// Options that are each fine but make no sense together.
std::string combination_error(const Options& o) {
  // Without a source plate the picture is painted, so the painting options and --icon may be mixed
  // freely.
  if (o.from.empty()) return {};
  if (o.icon == 0) return "painter: --from cuts an icon and needs --icon SIZE";
  if (o.painting_set) return "painter: --size, --seed and --stage shape a painting; an icon --from a plate uses that plate as it is";
  return {};
}

}  // namespace

std::string usage() {
  return "usage: painter [-o PATH] [--size WxH] [--seed N] [--stage scene|plate] [--icon SIZE [--from PLATE]]  "
         "(defaults: plate.png, 2400x1800, 583, plate; --stage scene writes the base scene before the brush "
         "strokes; --icon writes a SIZE x SIZE icon cut from PLATE or from the painting)";
}

ParsedOptions parse_options(const std::vector<std::string>& args) {
  ParsedOptions r;
  Options& o = r.options;
  for (std::size_t i = 0; i < args.size(); ++i) {
    const std::string& a = args[i];
    const bool has_value = i + 1 < args.size();
    if (a == "-h" || a == "--help") {
      // Help does not end the walk: a bad argument after it still yields an error.
      o.help = true;
    } else if (a == "-o" || a == "--output") {
      if (!has_value || args[i + 1].empty()) return {o, "painter: " + a + " needs a file path"};
      o.output = args[++i];
    } else if (a == "--size") {
      if (!has_value) return {o, "painter: --size needs a value such as 2400x1800"};
      if (!parse_size(args[i + 1], o.width, o.height))
        return {o, "painter: bad size '" + args[i + 1] +
                       "' (expected WxH, each side from 2 to 16384, e.g. 2400x1800)"};
      // Records that the option was given, whatever its value, so even the default size typed out
      // conflicts with --from.
      o.painting_set = true;
      ++i;
    } else if (a == "--seed") {
      if (!has_value || !parse_seed(args[i + 1], o.seed))
        return {o, "painter: bad seed '" + (has_value ? args[i + 1] : std::string()) +
                       "' (expected a non-negative integer)"};
      o.painting_set = true;
      ++i;
    } else if (a == "--stage") {
      // A missing value becomes an empty string, which matches neither stage and ends in the same
      // error.
      const std::string value = has_value ? args[i + 1] : std::string();
      if (value == "scene")
        o.stage = Stage::SCENE;
      else if (value == "plate")
        o.stage = Stage::PLATE;
      else
        return {o, "painter: bad stage '" + value + "' (expected scene or plate)"};
      o.painting_set = true;
      ++i;
    } else if (a == "--icon") {
      // The lower bound also keeps 0 from being typed, so 0 can go on meaning that no icon was
      // asked for.
      if (!has_value || !parse_int(args[i + 1], o.icon) || o.icon < MIN_ICON || o.icon > MAX_ICON)
        return {o, "painter: bad icon size '" + (has_value ? args[i + 1] : std::string()) +
                       "' (expected a whole number of pixels from 16 to 1024, e.g. 48)"};
      ++i;
    } else if (a == "--from") {
      if (!has_value || args[i + 1].empty()) return {o, "painter: --from needs the path of a plate PNG"};
      o.from = args[++i];
    } else {
      return {o, "painter: unknown option '" + a + "'; " + usage()};
    }
  }
  // Checked after the loop, so --from may come before or after the --icon it needs.
  r.error = combination_error(o);
  return r;
}

}  // namespace painter
