#pragma once
// Decoding a guarded plate into a surface, every decoder kept from printing: its reason ends
// up in the one Failure that names the path.
#include <filesystem>

#include "plate_guard.h"
#include "sdl_handles.h"

namespace gladewend {

// The plate's pixels, in whatever format the decoder gives; a Failure when they cannot be read.
SurfacePtr decode_guarded_plate(const PlateFile& plate, const std::filesystem::path& path);

}  // namespace gladewend
