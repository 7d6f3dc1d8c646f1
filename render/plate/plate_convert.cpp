#include "plate_convert.h"

#include <string>

#include "failure.h"
#include "plate_decode.h"
#include "plate_search.h"

namespace gladewend {

namespace {

// Conversion copies without blending, so a plate's own alpha is dropped, not applied.
SharedPlate convert_plate(SDL_Surface* plate, Uint32 format, const std::string& what) {
  SurfacePtr img(SDL_ConvertSurfaceFormat(plate, format, 0));
  if (!img) sdl_failure("cannot convert plate " + what);
  SDL_SetSurfaceBlendMode(img.get(), SDL_BLENDMODE_NONE);
  return SharedPlate(std::move(img));
}

}  // namespace

Uint32 view_format_for(Uint32 screen_format) {
  // The scaler works on 4-byte pixels; other screens get a 4-byte view that the blit converts.
  if (SDL_BYTESPERPIXEL(screen_format) == 4 && !SDL_ISPIXELFORMAT_ALPHA(screen_format) &&
      !SDL_ISPIXELFORMAT_INDEXED(screen_format))
    return screen_format;
  return SDL_PIXELFORMAT_RGB888;
}

SharedPlate load_plate(const std::filesystem::path& path, Uint32 screen_format) {
  return convert_plate(decode_plate(path).get(), view_format_for(screen_format), path.string());
}

SharedPlate load_plate_beside_program(Uint32 screen_format) {
  const auto path = find_plate();
  if (!path) throw Failure(std::string(PLATE_NAME) + " not found beside the program");
  return load_plate(*path, screen_format);
}

SharedPlate plate_for_screen(const SharedPlate& plate, Uint32 screen_format) {
  const Uint32 format = view_format_for(screen_format);
  return plate->format->format == format ? plate : convert_plate(plate.get(), format, "in memory");
}

}  // namespace gladewend
