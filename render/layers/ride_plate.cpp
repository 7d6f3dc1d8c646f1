#include "ride_plate.h"

#include <cstring>
#include <string>

#include "constants.h"
#include "cycle.h"
#include "failure.h"
#include "pixel_layout.h"

namespace gladewend {

namespace {

// A w × h surface in `format` (32 bits a pixel) over memory of its own on large pages: filled
// at once, it costs a handful of page faults where SDL's own memory costs one every 4 KB (some
// 2000 for a 1080p screen, a good part of the scene's making before the first frame).
SurfacePtr veil_surface(int w, int h, Uint32 format, PixelBuffer& memory) {
  const std::size_t pitch = static_cast<std::size_t>(w) * 4;
  memory = PixelBuffer(pitch * static_cast<std::size_t>(h), "sun veil");
  SurfacePtr s(SDL_CreateRGBSurfaceWithFormatFrom(memory.data(), w, h, 32, static_cast<int>(pitch), format));
  if (!s) sdl_failure("cannot create the sun veil (" + std::to_string(w) + "x" + std::to_string(h) + ")");
  return s;
}

}  // namespace

RidePlate::RidePlate(int w_, int h_, Uint32 screen_format)
    : RidePlate(load_plate_beside_program(screen_format), w_, h_, screen_format) {}

RidePlate::RidePlate(const SharedPlate& plate, int w_, int h_, Uint32 screen_format,
                     std::optional<NormPoint> focus_) {
  w = w_;
  h = h_;
  show(plate_for_screen(plate, screen_format), focus_);
  const Uint32 format = img->format->format;
  veil = veil_surface(w, h, format, veil_memory_);
  const Uint32 veil_pixel = SDL_MapRGB(veil->format, VEIL_COLOR.r, VEIL_COLOR.g, VEIL_COLOR.b);
  std::memcpy(veil_bytes_, &veil_pixel, 4);
  SDL_FillRect(veil.get(), nullptr, veil_pixel);
  SDL_SetSurfaceBlendMode(veil.get(), SDL_BLENDMODE_BLEND);
}

void RidePlate::show(const SharedPlate& plate, std::optional<NormPoint> focus_) {
  const Uint32 format = img ? img->format->format : plate->format->format;
  img = plate_for_screen(plate, format);
  const SDL_PixelFormat* f = img->format;
  scaler_.set_padding(padding_byte(f->Rmask | f->Gmask | f->Bmask | f->Amask, SDL_BYTEORDER == SDL_LIL_ENDIAN));
  pw = img->w;
  ph = img->h;
  s = Fit::cover(pw, ph, w, h).s;
  crop = Crop{0, 0, pw, ph};
  picture_focus = focus_ ? std::optional<NormPoint>(held_focus(*focus_)) : std::nullopt;
}

Bob RidePlate::_bob(double t) const { return saddle_bob(t); }

ReducedCopies::Source RidePlate::view_source() {
  if (copies_of_ != img) {
    copies_.forget();
    copies_of_ = img;
  }
  const PixelRect plate{static_cast<const std::uint8_t*>(img->pixels), pw, ph, img->pitch};
  return copies_.source(plate, crop.cx, crop.cy, crop.cw, crop.ch, w, h);
}

ViewImage RidePlate::_view(double z, double t, SDL_Surface* into, int veil_opacity) {
  crop = picture_focus ? focus_crop(fit(), *picture_focus, z, t) : view_crop(fit(), z, t);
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
  const ReducedCopies::Source from = view_source();
  scaler_.scale(from.pixels, from.window, PixelTarget{static_cast<std::uint8_t*>(into->pixels), w, h, into->pitch},
                veil_opacity > 0 ? &veil_wash : nullptr);
  return ViewImage{into, SDL_Rect{0, 0, w, h}};
}

bool RidePlate::same_format(const SDL_Surface* screen) const {
  return screen->format->format == img->format->format && screen->w == w && screen->h == h &&
         !SDL_MUSTLOCK(screen);
}

ScreenPoint RidePlate::to_screen(double nx, double ny) const { return plate_to_screen(fit(), crop, nx, ny); }

ScreenPoint RidePlate::focus() const {
  const NormPoint at = picture_focus.value_or(VP);
  return to_screen(at.x, at.y);
}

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
