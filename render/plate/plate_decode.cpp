#include "plate_decode.h"

#include <SDL_image.h>
#include <png.h>

#include "failure.h"
#include "plate_read.h"

namespace gladewend {

namespace {

// libpng's simplified reader keeps its errors and warnings in the image instead of printing them.
SurfacePtr decode_png(const PlateFile& plate, const std::filesystem::path& path) {
  png_image image{};
  image.version = PNG_IMAGE_VERSION;
  if (!png_image_begin_read_from_memory(&image, plate.bytes.data(), plate.bytes.size()))
    unreadable_plate(path, image.message);
  // Every color type, depth and interlacing comes out as 8-bit RGB, bytes in that order, with
  // alpha after them when the file has it (adding none where there is none keeps this fast).
  const bool alpha = image.format & PNG_FORMAT_FLAG_ALPHA;
  image.format = alpha ? PNG_FORMAT_RGBA : PNG_FORMAT_RGB;
  SurfacePtr out(SDL_CreateRGBSurfaceWithFormat(0, static_cast<int>(image.width), static_cast<int>(image.height),
                                                alpha ? 32 : 24, alpha ? SDL_PIXELFORMAT_RGBA32 : SDL_PIXELFORMAT_RGB24));
  if (!out) {
    png_image_free(&image);
    unreadable_plate(path, std::string("no memory for its pixels: ") + SDL_GetError());
  }
  if (!png_image_finish_read(&image, nullptr, out->pixels, out->pitch, nullptr)) unreadable_plate(path, image.message);
  return out;
}

const char* sdl_image_type(PlateType type) {
  switch (type) {
    case PlateType::Jpeg: return "JPG";
    case PlateType::Bmp: return "BMP";
    case PlateType::Gif: return "GIF";
    case PlateType::Webp: return "WEBP";
    case PlateType::Png: break;
  }
  return "PNG";
}

// The plate's pixels, in whatever format the decoder gives.
SurfacePtr decode_guarded_plate(const PlateFile& plate, const std::filesystem::path& path) {
  if (plate.header.type == PlateType::Png) return decode_png(plate, path);
  // The type is the one the guard read, so SDL_image never picks a decoder of its own.
  SDL_RWops* rw = SDL_RWFromConstMem(plate.bytes.data(), static_cast<int>(plate.bytes.size()));
  if (!rw) unreadable_plate(path, SDL_GetError());
  SurfacePtr out(IMG_LoadTyped_RW(rw, 1, sdl_image_type(plate.header.type)));
  if (!out) unreadable_plate(path, IMG_GetError());
  return out;
}

// A crop needs at least two pixels each way.
void check_plate_size(const std::filesystem::path& path, int pw, int ph) {
  if (pw >= 2 && ph >= 2) return;
  throw Failure("plate " + path.string() + " is " + std::to_string(pw) + "x" + std::to_string(ph) +
                " pixels; it must be at least 2x2");
}

}  // namespace

SurfacePtr decode_plate(const std::filesystem::path& path) {
  // The guard comes right before the one decode: nothing unchecked reaches a decoder.
  SurfacePtr decoded = decode_guarded_plate(read_guarded_plate(path), path);
  check_plate_size(path, decoded->w, decoded->h);
  return decoded;
}

}  // namespace gladewend
