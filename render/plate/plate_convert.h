#pragma once
// The plate's last step: decoded pixels held as an SDL surface in the pixel format the view is
// drawn in, shared by every plate layer of the run. Every mode reaches the plate this way.
#include <SDL.h>

#include <filesystem>
#include <memory>

#include "plate_load.h"
#include "sdl_handles.h"

namespace gladewend {

// The plate, decoded once per run in a view format. Its pixels are never written after
// loading, so every plate layer of the run may read the same ones.
using SharedPlate = std::shared_ptr<SDL_Surface>;

// The 32-bit format without alpha that the plate and the view use for a given screen format.
Uint32 view_format_for(Uint32 screen_format);

// Where the colors of a 32-bit pixel in `format` (without alpha) lie, for the decoders.
PixelOrder pixel_order_for(Uint32 format);

// The view format a plate is decoded in before any screen is known: the X desktop's usual one.
inline constexpr Uint32 LIKELY_VIEW_FORMAT = SDL_PIXELFORMAT_RGB888;

// `format` (a view format) as the decoders take it.
PlateFormat plate_format(Uint32 format);

// A surface over decoded pixels, which it then owns, in the format they were decoded in.
SharedPlate plate_surface(DecodedPlate plate);

// The plate at `path`, decoded straight into the view format for screens of `screen_format`.
SharedPlate load_plate(const std::filesystem::path& path, Uint32 screen_format);

// The plate beside the program (or the package's copy), loaded for screens of `screen_format`;
// a Failure ("plate.png not found beside the program") when there is none.
SharedPlate load_plate_beside_program(Uint32 screen_format);

// `plate` as it is when it is already in the view format for `screen_format`, else a copy
// converted from memory; the file is not read again.
SharedPlate plate_for_screen(const SharedPlate& plate, Uint32 screen_format);

}  // namespace gladewend
