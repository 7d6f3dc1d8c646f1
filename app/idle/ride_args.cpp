/*
 * Builds a ride's argument list from the settings that differ from their defaults, so defaults and
 * no plate give an empty list.
 */
#include "ride_args.h"

namespace gladewend {

std::vector<std::string> ride_arguments(const std::optional<std::filesystem::path>& plate, const RideSettings& ride) {
  std::vector<std::string> args;
  if (plate) args.insert(args.end(), {"--plate", plate->string()});
  if (ride.delay_us != DEFAULT_DELAY_US) args.insert(args.end(), {"-delay", std::to_string(ride.delay_us)});
  if (ride.show_fps) args.push_back("-fps");
  return args;
}

}  // namespace gladewend
