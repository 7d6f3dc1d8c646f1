#pragma once
#include <string>

namespace gladewend {

// Renders `seconds` of the ride at 60 frames per second of frame time without showing it and
// writes the check frames as PNG files into `out_dir`.
int run_capture(const std::string& out_dir, double seconds = 14.0, int w = 1280, int h = 720);

}  // namespace gladewend
