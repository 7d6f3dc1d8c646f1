/*
 * Passes one shared set of grids through the scene parts in turn, each working over what the
 * earlier ones left.
 */
#include "scene.h"

#include "forest.h"

namespace painter {

Scene render_scene(int width, int height, uint64_t seed) {
  // Depth starts at 1e6 metres so nearer shapes pass the depth test on untouched pixels.
  Scene s{Grid<Rgb>(width, height), Grid<float>(width, height), Grid<uint8_t>(width, height),
          Grid<float>(width, height, 1e6f), Grid<float>(width, height, 0.5f)};
  const View v{width, height};
  const Forest forest = make_forest(seed);
  paint_environment(s, v, forest);
  paint_undergrowth(s, v, forest);
  paint_atmosphere(s, v);
  paint_horse(s, v, seed);
  paint_rider(s, v, seed);
  return s;
}

}  // namespace painter
