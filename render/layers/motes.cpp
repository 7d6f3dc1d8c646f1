#include "motes.h"

#include "failure.h"
#include "masked_wash.h"
#include "ride_plate.h"
#include "soft_disc.h"

namespace gladewend {

namespace {

constexpr SDL_Color MOTE_COLOR{255, 246, 218, 255};  // pale warm white
constexpr double MOTE_PEAK_ALPHA = 120;
constexpr double SPRITE_RADII[GLOW_SPRITES] = {2, 3, 5};  // pixels

// The sprite's alphas, row by row: all that the masked wash needs besides the one color.
std::vector<std::uint8_t> alpha_plane(SDL_Surface* sprite) {
  std::vector<std::uint8_t> alpha;
  alpha.reserve(static_cast<std::size_t>(sprite->w) * sprite->h);
  for (int y = 0; y < sprite->h; ++y)
    for (int x = 0; x < sprite->w; ++x) {
      const auto* row = reinterpret_cast<const Uint32*>(static_cast<const Uint8*>(sprite->pixels) + y * sprite->pitch);
      Uint8 r, g, b, a;
      SDL_GetRGBA(row[x], sprite->format, &r, &g, &b, &a);
      alpha.push_back(a);
    }
  return alpha;
}

}  // namespace

Motes::Motes(int w_, int h_) : w(w_), h(h_), maxr(mote_max_radius(w_, h_)) {
  for (int i = 0; i < GLOW_SPRITES; ++i) {
    sprites[i] = soft_disc(SPRITE_RADII[i], MOTE_COLOR, MOTE_PEAK_ALPHA);
    masks_[i] = alpha_plane(sprites[i].get());
  }
  motes = initial_field(maxr);
}

void Motes::step(SDL_Surface* screen, const RidePlate& plate, double dt, double veil) {
  const ScreenPoint focus = plate.focus();
  const MoteFrame frame{focus.x, focus.y, mote_speed(veil), dt, maxr, w, h};
  for (Mote& m : motes) {
    const MoteDraw d = advance_mote(m, frame, default_generator());
    if (d.visible) draw_glow(screen, d);
  }
}

void Motes::draw_glow(SDL_Surface* screen, const MoteDraw& d) {
  if (d.opacity <= 0) return;  // an opacity of 0 leaves every pixel as it was
  SDL_Surface* sprite = sprites[d.sprite].get();
  SDL_Rect at{d.x - sprite->w / 2, d.y - sprite->h / 2, sprite->w, sprite->h};
  if (screen->format->BytesPerPixel == 4 && !SDL_MUSTLOCK(screen)) {
    // Washed in with our own rounding: SDL's truncating blend darkens by one under the faintest
    // rings.
    const WashMask mask{masks_[d.sprite].data(), sprite->w};
    apply_masked_wash(PixelTarget{static_cast<std::uint8_t*>(screen->pixels), screen->w, screen->h, screen->pitch},
                      mask, at.x, at.y, SDL_MapRGB(screen->format, MOTE_COLOR.r, MOTE_COLOR.g, MOTE_COLOR.b), d.opacity);
    return;
  }
  // The shared sprite carries the mote's opacity for this one blend only.
  SDL_SetSurfaceAlphaMod(sprite, static_cast<Uint8>(d.opacity));
  const int rc = SDL_BlitSurface(sprite, nullptr, screen, &at);
  SDL_SetSurfaceAlphaMod(sprite, 255);
  if (rc != 0) sdl_failure("cannot blend a mote");
}

}  // namespace gladewend
