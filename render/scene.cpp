/*
 * Both constructors pass the size and pixel format on to the plate, which then does all of step's
 * drawing.
 */
#include "scene.h"

namespace gladewend {

Scene::Scene(int w_, int h_, Uint32 screen_format) : w(w_), h(h_), plate(w_, h_, screen_format) {}

Scene::Scene(const std::filesystem::path& plate_path, int w_, int h_, Uint32 screen_format)
    : w(w_), h(h_), plate(plate_path, w_, h_, screen_format) {}

void Scene::step(SDL_Surface* screen, double t) { plate.step(screen, t); }

}  // namespace gladewend
