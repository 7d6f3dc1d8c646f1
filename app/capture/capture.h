#pragma once
#include <filesystem>
#include <optional>

#include "capture_args.h"

namespace gladewend {

// Renders `seconds` of the ride at 60 frames per second of frame time without showing it and
// writes the check frames, or every frame of the range asked for, as PNG files into `out_dir`.
// The painting is the one at `plate`, or without one the painting beside the program.
int run_capture(const CaptureArgs& args, const std::optional<std::filesystem::path>& plate = std::nullopt);

}  // namespace gladewend
