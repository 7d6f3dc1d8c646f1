#pragma once
#include <string>

#include "capture_args.h"

namespace gladewend {

// Renders `seconds` of the ride at 60 frames per second of frame time without showing it and
// writes the check frames as PNG files into `out_dir`.
int run_capture(const std::string& out_dir, double seconds = CAPTURE_SECONDS, int w = CAPTURE_W, int h = CAPTURE_H);

}  // namespace gladewend
