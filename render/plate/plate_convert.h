#pragma once
// The plate's last step: converted once to the pixel format the view is drawn in and shared by
// every plate layer of the run. Every mode reaches the plate this way.
#include <SDL.h>

#include <filesystem>
#include <memory>

#include "sdl_handles.h"

namespace gladewend {

// The plate, decoded once per run and converted to a view format. Its pixels are never written
// after loading, so every plate layer of the run may read the same ones.
using SharedPlate = std::shared_ptr<SDL_Surface>;

// The 32-bit format without alpha that the plate and the view use for a given screen format.
Uint32 view_format_for(Uint32 screen_format);

// The plate at `path`, decoded and converted to the view format for screens of `screen_format`.
SharedPlate load_plate(const std::filesystem::path& path, Uint32 screen_format);

// The plate beside the program (or the package's copy), loaded for screens of `screen_format`;
// a Failure ("plate.png not found beside the program") when there is none.
SharedPlate load_plate_beside_program(Uint32 screen_format);

// `plate` as it is when it is already in the view format for `screen_format`, else a copy
// converted from memory; the file is not read again.
SharedPlate plate_for_screen(const SharedPlate& plate, Uint32 screen_format);

}  // namespace gladewend
