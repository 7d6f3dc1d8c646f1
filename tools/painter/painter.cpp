#include "painter.h"

#include "finish.h"
#include "scene.h"
#include "strokes.h"

namespace painter {

Picture paint(int width, int height, uint64_t seed) {
  const Scene scene = render_scene(width, height, seed);
  return finish(paint_strokes(scene, seed), seed);
}

}  // namespace painter
