/*
 * Sorts known options into those with a value and plain flags, by exact match against lower-case
 * names. The parser asks whether the next argument is a value, and gets a refusal line for a known
 * option joined to '='.
 */
#include "option_forms.h"

#include <algorithm>
#include <array>
#include <string_view>

namespace gladewend {

namespace {

constexpr std::array<std::string_view, 10> WITH_VALUE = {"-plate",  "--plate",     "-delay",       "--delay", "-visual",
                                                         "--visual", "-window-id", "--window-id", "--idle",  "--frames"};
constexpr std::array<std::string_view, 11> FLAGS = {"-fps",  "--fps",  "-install", "--install", "-mono",  "--mono",
                                                    "-root", "--root", "-window",  "--help",    "-h"};

bool among(const auto& names, std::string_view name) { return std::find(names.begin(), names.end(), name) != names.end(); }

}  // namespace

bool takes_value(const std::string& lowered) { return among(WITH_VALUE, lowered); }

std::optional<std::string> misformed_option(const std::string& typed, const std::string& lowered) {
  const std::size_t equals = lowered.find('=');
  if (equals == std::string::npos) return std::nullopt;
  const std::string_view name = std::string_view(lowered).substr(0, equals);
  // The position found in `lowered` also cuts `typed`, so both must have equal length:
  // "--Plate=a.png" has '=' at 7, which gives "--Plate".
  const std::string as_typed = typed.substr(0, equals);
  if (among(WITH_VALUE, name))
    return "'" + typed + "' is not understood: give " + as_typed + " its value as the next argument";
  if (among(FLAGS, name)) return "'" + typed + "' is not understood: " + as_typed + " takes no value";
  // A name in neither list, as in "--windowed=1", is no error here.
  return std::nullopt;
}

}  // namespace gladewend
