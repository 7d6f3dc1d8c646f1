#pragma once
// Decoding the plate: the file read under the guard, then decoded (libpng for PNG, SDL2_image
// for the other kinds) with every decoder kept from printing, its reason ending up in the one
// Failure that names the path.
#include <filesystem>

#include "sdl_handles.h"

namespace gladewend {

// The plate file at `path`, read, guarded and decoded as it is, in whatever format the decoder
// gives; a Failure when it cannot be read or is smaller than 2 × 2 pixels.
SurfacePtr decode_plate(const std::filesystem::path& path);

}  // namespace gladewend
