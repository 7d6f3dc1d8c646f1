#pragma once
#include <filesystem>
#include <optional>

#include "ride_settings.h"

namespace gladewend {

// Runs the ride full screen (or in the window WINDOWED, display_layout.h) until the user
// dismisses it, at the settings' pace, on the painting at `plate` (without one, the painting
// beside the program).
int run_saver(bool windowed = false, const RideSettings& settings = {},
              const std::optional<std::filesystem::path>& plate = std::nullopt);

}  // namespace gladewend
