#include "ride_plate.h"

#include <bit>
#include <cstring>

#include "constants.h"
#include "cycle.h"
#include "failure.h"
#include "plate_search.h"

namespace gladewend {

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
  return PixelOrder{std::countr_zero(r), std::countr_zero(g), std::countr_zero(b)};
}

SharedPlate plate_surface(DecodedPlate plate, Uint32 format) {
  PlatePixels& px = plate.pixels;
  SDL_Surface* s = SDL_CreateRGBSurfaceWithFormatFrom(px.memory.data(), px.w, px.h, 32, static_cast<int>(px.pitch),
                                                      format);
  if (!s) sdl_failure("cannot hold plate " + plate.path.string());
  SDL_SetSurfaceBlendMode(s, SDL_BLENDMODE_NONE);
  // The surface only borrows the pixels; the deleter keeps them for exactly as long.
  return SharedPlate(s, [memory = std::make_shared<PixelBuffer>(std::move(px.memory))](SDL_Surface* dead) {
    SDL_FreeSurface(dead);
  });
}

SharedPlate load_plate(const std::filesystem::path& path, Uint32 format) {
  const std::atomic<bool> never{false};
  return plate_surface(DecodedPlate{read_plate_pixels(path, pixel_order_for(format), never), pixel_order_for(format), path}, format);
}

namespace {

// Conversion copies without blending, so a plate's own alpha is dropped, not applied.
SurfacePtr convert_plate(SDL_Surface* plate, Uint32 format, const std::string& what) {
  SurfacePtr img(SDL_ConvertSurfaceFormat(plate, format, 0));
  if (!img) sdl_failure("cannot convert plate " + what);
  SDL_SetSurfaceBlendMode(img.get(), SDL_BLENDMODE_NONE);
  return img;
}

}  // namespace

namespace {

std::filesystem::path plate_beside_program() {
  const auto path = find_plate();
  if (!path) throw Failure("plate.png not found beside the program");
  return *path;
}

}  // namespace

SharedPlate load_plate_beside_program(Uint32 screen_format) {
  return load_plate(plate_beside_program(), view_format_for(screen_format));
}

RidePlate::RidePlate(int w_, int h_, Uint32 screen_format)
    : RidePlate(plate_beside_program(), w_, h_, screen_format) {}

RidePlate::RidePlate(const std::filesystem::path& plate_path, int w_, int h_, Uint32 screen_format)
    : RidePlate(load_plate(plate_path, view_format_for(screen_format)), w_, h_, screen_format) {}

RidePlate::RidePlate(const SharedPlate& plate, int w_, int h_, Uint32 screen_format) {
  const Uint32 format = view_format_for(screen_format);
  img = plate->format->format == format ? plate : SharedPlate(convert_plate(plate.get(), format, "in memory"));
  const SDL_PixelFormat* f = img->format;
  scaler_.set_padding(padding_byte(f->Rmask | f->Gmask | f->Bmask | f->Amask, SDL_BYTEORDER == SDL_LIL_ENDIAN));
  pw = img->w;
  ph = img->h;
  w = w_;
  h = h_;
  fit_ = Fit::cover(pw, ph, w, h);
  s = fit_.s;
  crop = Crop{0, 0, pw, ph};

  veil = make_surface(w, h, format, "sun veil");
  const Uint32 veil_pixel = SDL_MapRGB(veil->format, VEIL_COLOR.r, VEIL_COLOR.g, VEIL_COLOR.b);
  std::memcpy(veil_bytes_, &veil_pixel, 4);
  SDL_FillRect(veil.get(), nullptr, veil_pixel);
  SDL_SetSurfaceBlendMode(veil.get(), SDL_BLENDMODE_BLEND);
}

Bob RidePlate::_bob(double t) const { return saddle_bob(t); }

PixelRect RidePlate::crop_pixels() const {
  const auto* plate_px = static_cast<const std::uint8_t*>(img->pixels);
  return PixelRect{plate_px + crop.cy * static_cast<std::ptrdiff_t>(img->pitch) + crop.cx * 4, crop.cw, crop.ch,
                   img->pitch};
}

ViewImage RidePlate::_view(double z, double t, SDL_Surface* into, int veil_opacity) {
  crop = view_crop(fit_, z, t);
  if (!into) {
    if (crop.cw == w && crop.ch == h) return ViewImage{img.get(), SDL_Rect{crop.cx, crop.cy, w, h}};
    if (!view_buf_) {
      view_buf_ = make_surface(w, h, img->format->format, "view");
      SDL_SetSurfaceBlendMode(view_buf_.get(), SDL_BLENDMODE_NONE);
    }
    into = view_buf_.get();
    veil_opacity = 0;
  }
  const Wash veil_wash{{veil_bytes_[0], veil_bytes_[1], veil_bytes_[2], veil_bytes_[3]}, veil_opacity};
  scaler_.scale(crop_pixels(), PixelTarget{static_cast<std::uint8_t*>(into->pixels), w, h, into->pitch},
                veil_opacity > 0 ? &veil_wash : nullptr);
  return ViewImage{into, SDL_Rect{0, 0, w, h}};
}

bool RidePlate::same_format(const SDL_Surface* screen) const {
  return screen->format->format == img->format->format && screen->w == w && screen->h == h &&
         !SDL_MUSTLOCK(screen);
}

ScreenPoint RidePlate::to_screen(double nx, double ny) const { return plate_to_screen(fit_, crop, nx, ny); }

ScreenPoint RidePlate::focus() const { return to_screen(VP.x, VP.y); }

double RidePlate::step(SDL_Surface* screen, double t) {
  const CyclePhase phase = ride_phase(t);
  if (same_format(screen)) {
    // A screen in the plate's own format takes the view directly, and the veil as each row is
    // written: one pass over the frame.
    _view(phase.zoom, t, screen, phase.opacity);
    return phase.strength;
  }
  const ViewImage view = _view(phase.zoom, t);
  SDL_Rect at{0, 0, w, h};
  if (SDL_BlitSurface(view.surface, &view.rect, screen, &at) != 0) sdl_failure("cannot draw the view");
  if (phase.opacity > 0) blend_veil(screen, phase.opacity);
  return phase.strength;
}

void RidePlate::blend_veil(SDL_Surface* screen, int opacity) {
  // The opacity belongs to this one blend; the stored veil goes back to full opacity after it.
  SDL_SetSurfaceAlphaMod(veil.get(), static_cast<Uint8>(opacity));
  const int rc = SDL_BlitSurface(veil.get(), nullptr, screen, nullptr);
  SDL_SetSurfaceAlphaMod(veil.get(), 255);
  if (rc != 0) sdl_failure("cannot blend the sun veil");
}

}  // namespace gladewend
