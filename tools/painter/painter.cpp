/*
 * Renders the base scene, then finishes it either directly or after laying brush strokes over it,
 * with one seed used throughout.
 */
#include "painter.h"

#include <utility>

#include "finish.h"
#include "scene.h"
#include "strokes.h"

namespace painter {

Picture paint(int width, int height, uint64_t seed, Stage stage) {
  Scene scene = render_scene(width, height, seed);
  if (stage == Stage::SCENE)  // flat paint: no relief to light
    return finish(Canvas{std::move(scene.color), Grid<float>(width, height, 0.5f)}, seed);
  return finish(paint_strokes(scene, seed), seed);
}

}  // namespace painter
