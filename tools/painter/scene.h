#pragma once
// The base scene: the picture rendered smoothly, before any brush touches it, together with
// what the brush pass needs to know about it.
#include <cstdint>

#include "composition.h"
#include "image.h"

namespace painter {

// What a pixel shows. Strokes stop where the region changes, so objects keep their outlines.
enum Region : uint8_t {
  OPENING,  // the sunlit clearing and the sky
  CANOPY,
  GROUND,
  PATH,
  TRUNK,
  PLANT,
  HORSE,
  MANE,
  REIN,
  GLOVE,
  SLEEVE,
  EAR,
};

struct Scene {
  Grid<Rgb> color;
  Grid<float> angle;      // preferred stroke direction, radians, x right and y down
  Grid<uint8_t> region;   // Region
  Grid<float> depth;      // metres from the eye; hides sprites behind nearer things
  Grid<float> detail;     // 0..1: how much small brushes may refine the pixel
};

// Composition frame. Sizes are measured in "heights" (fractions of the picture's height), with
// x counted from the vertical centre line, so the composition keeps its shape at any aspect.
struct View {
  int w = 0, h = 0;
  double hx(double x) const { return (x + 0.5 - 0.5 * w) / h; }
  double hy(double y) const { return (y + 0.5) / h; }
  double to_x(double hx) const { return hx * h + 0.5 * w - 0.5; }
  double to_y(double hy) const { return hy * h - 0.5; }
  double pixel() const { return 1.0 / h; }
  double half_width() const { return 0.5 * w / h; }
};

// The camera: the rider's eye looks level along the path, whose vanishing point sits at half
// the width and HORIZON of the height. One height of picture spans a unit of tangent.
inline constexpr double HORIZON = gladewend::composition::VANISHING_Y;  // fraction of the height
inline constexpr double EYE = 2.4;       // metres above the path

Scene render_scene(int width, int height, uint64_t seed);

// Scene parts, in painting order.
struct Forest;
void paint_environment(Scene& s, const View& v, const Forest& f);
void paint_undergrowth(Scene& s, const View& v, const Forest& f);
void paint_atmosphere(Scene& s, const View& v);
void paint_horse(Scene& s, const View& v, uint64_t seed);
void paint_rider(Scene& s, const View& v, uint64_t seed);

}  // namespace painter
