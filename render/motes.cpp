#include "motes.h"

#include "failure.h"
#include "ride_plate.h"
#include "soft_disc.h"

namespace gladewend {

namespace {

constexpr SDL_Color MOTE_COLOR{255, 246, 218, 255};  // pale warm white
constexpr double MOTE_PEAK_ALPHA = 120;
constexpr double SPRITE_RADII[3] = {2, 3, 5};  // pixels

}  // namespace

Motes::Motes(int w_, int h_) : w(w_), h(h_), maxr(mote_max_radius(w_, h_)) {
  for (int i = 0; i < 3; ++i) sprites[i] = soft_disc(SPRITE_RADII[i], MOTE_COLOR, MOTE_PEAK_ALPHA);
  motes = initial_field(maxr);
}

void Motes::step(SDL_Surface* screen, const RidePlate& plate, double dt, double veil) {
  const ScreenPoint focus = plate.focus();
  const MoteFrame frame{focus.x, focus.y, mote_speed(veil), dt, maxr, w, h};
  for (Mote& m : motes) {
    const MoteDraw d = advance_mote(m, frame, default_generator());
    if (d.visible) blend(screen, d);
  }
}

void Motes::blend(SDL_Surface* screen, const MoteDraw& d) {
  if (d.opacity <= 0) return;  // an opacity of 0 leaves every pixel as it was
  SDL_Surface* sprite = sprites[d.sprite].get();
  SDL_Rect at{d.x - sprite->w / 2, d.y - sprite->h / 2, sprite->w, sprite->h};
  // The shared sprite carries the mote's opacity for this one blend only.
  SDL_SetSurfaceAlphaMod(sprite, static_cast<Uint8>(d.opacity));
  const int rc = SDL_BlitSurface(sprite, nullptr, screen, &at);
  SDL_SetSurfaceAlphaMod(sprite, 255);
  if (rc != 0) sdl_failure("cannot blend a mote");
}

}  // namespace gladewend
