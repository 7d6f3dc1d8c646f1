#include "scene.h"

#include "frame_delta.h"

namespace gladewend {

Scene::Scene(int w_, int h_, Uint32 screen_format) : w(w_), h(h_), plate(w_, h_, screen_format), motes(w_, h_) {}

Scene::Scene(const SharedPlate& shared, int w_, int h_, Uint32 screen_format, std::optional<NormPoint> picture_focus)
    : w(w_), h(h_), plate(shared, w_, h_, screen_format, picture_focus), motes(w_, h_) {}

void Scene::step(SDL_Surface* screen, double t) {
  const double veil = plate.step(screen, t);
  // The motes follow the focus of the view just drawn and lie over the veil.
  motes.step(screen, plate, _dt, veil);
}

}  // namespace gladewend
