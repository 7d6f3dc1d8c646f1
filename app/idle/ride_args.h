#pragma once
// The command line of each ride the idle mode starts: every option that shapes the ride (the
// painting, the pace, the readout), written the one way the saver reads them, and nothing else,
// so a ride is never itself an idle mode and never loses what the user chose.
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "ride_settings.h"

namespace gladewend {

// `plate`: the painting the user named (a file or a folder), as the idle mode resolved it; none
// leaves the ride to choose as any saver does (the user's own, else the one beside the program).
std::vector<std::string> ride_arguments(const std::optional<std::filesystem::path>& plate, const RideSettings& ride);

}  // namespace gladewend
