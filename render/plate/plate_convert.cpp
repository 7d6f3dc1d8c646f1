/*
 * Turns decoded pixels into shared SDL surfaces in a 4-byte format without alpha. The view format
 * is picked first, because it gives the decoder its color shifts and the surface its layout, and
 * the two must agree. A later change of screen format converts the surface in memory if the view
 * format differs.
 */
#include "plate_convert.h"

#include <atomic>
#include <bit>
#include <string>

#include "failure.h"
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

PixelOrder pixel_order_for(Uint32 format) {
  int bits = 0;
  Uint32 r = 0, g = 0, b = 0, a = 0;
  SDL_PixelFormatEnumToMasks(format, &bits, &r, &g, &b, &a);
  // The lowest set bit of each mask is its shift: red 0x00FF0000, green 0x0000FF00 and blue
  // 0x000000FF give 16, 8 and 0. A format without color masks would give 32, no valid shift for a
  // 32-bit pixel.
  return PixelOrder{std::countr_zero(r), std::countr_zero(g), std::countr_zero(b)};
}

PlateFormat plate_format(Uint32 format) { return {format, pixel_order_for(format)}; }

SharedPlate plate_surface(DecodedPlate plate) {
  PlatePixels& px = plate.pixels;
  // Must come before the buffer is moved into the deleter, which empties it. The move passes the
  // mapping on at the same address, so the surface's pointer stays valid.
  SDL_Surface* s = SDL_CreateRGBSurfaceWithFormatFrom(px.memory.data(), px.w, px.h, 32, static_cast<int>(px.pitch),
                                                      plate.format.sdl_format);
  if (!s) sdl_failure("cannot hold plate " + plate.path.string());
  SDL_SetSurfaceBlendMode(s, SDL_BLENDMODE_NONE);
  // The surface only borrows the pixels; its deleter keeps them for exactly as long.
  return SharedPlate(s, [memory = std::make_shared<PixelBuffer>(std::move(px.memory))](SDL_Surface* dead) {
    // The captured memory is released with the deleter itself, after the surface is freed. It sits
    // in a shared_ptr because a deleter must be copyable and PixelBuffer is not.
    SDL_FreeSurface(dead);
  });
}

SharedPlate load_plate(const std::filesystem::path& path, Uint32 screen_format) {
  const PlateFormat format = plate_format(view_format_for(screen_format));
  // Nothing sets this flag, so the load cannot be cancelled.
  const std::atomic<bool> never{false};
  return plate_surface(DecodedPlate{read_plate_pixels(path, format.order, never), format, path});
}

SharedPlate load_plate_beside_program(Uint32 screen_format) {
  const auto path = find_plate();
  if (!path) throw Failure(std::string(PLATE_NAME) + " not found beside the program");
  return load_plate(*path, screen_format);
}

SharedPlate plate_for_screen(const SharedPlate& plate, Uint32 screen_format) {
  const Uint32 format = view_format_for(screen_format);
  // When the formats match, the caller shares the same surface and no pixels are copied.
  return plate->format->format == format ? plate : convert_plate(plate.get(), format, "in memory");
}

}  // namespace gladewend
