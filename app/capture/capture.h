#pragma once
#include "capture_args.h"
#include "plate_load.h"

namespace gladewend {

// Renders `seconds` of the ride of `plate` at 60 frames per second of frame time without
// showing it and writes the check frames, or every frame of the range asked for, as PNG files
// into `out_dir`.
int run_capture(PlateLoad& plate, const CaptureArgs& args);

}  // namespace gladewend
