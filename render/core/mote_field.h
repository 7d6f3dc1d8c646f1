#pragma once
// The dust motes' motion: a field of specks that stream outward from the vanishing point,
// speeding up as they go, and are reborn near it once past the outer radius.
#include <cstdint>
#include <random>
#include <vector>

namespace gladewend {

struct Mote {
  double th;  // direction of travel, radians clockwise from the screen's +x axis
  double r;   // distance from the vanishing point, screen pixels
  double k;   // the mote's own factor for its speed and its opacity
};

inline constexpr int MOTE_COUNT = 42;
inline constexpr int GLOW_SPRITES = 3;  // small, middle and large glow

// The outer radius in screen pixels: 0.29 of the screen's diagonal plus 40.
double mote_max_radius(int w, int h);

// A uniform real in [lo, hi) formed from the generator's raw bits, the same on every
// standard library (the library's own distributions differ between implementations).
double uniform(std::mt19937_64& gen, double lo, double hi);

// The initial field, drawn from a generator of its own seeded with 583: the same on every run.
std::vector<Mote> initial_field(double maxr);

// The process-wide generator for rebirths, seeded differently in every run.
std::mt19937_64& default_generator();

// What one frame does with one mote.
struct MoteFrame {
  double fx, fy;  // the vanishing point on screen
  double speed;   // 1 outside the sun shaft, up to 1.6 at its peak (mote_speed)
  double dt;      // frame delta, s
  double maxr;
  int w, h;       // screen pixels
};

struct MoteDraw {
  bool visible;
  int sprite;   // 0 to GLOW_SPRITES − 1: small, middle, large glow
  int opacity;  // overall opacity of the blend, 0..39 of 255
  int x, y;     // where the sprite's centre lands, truncated toward zero
};

double mote_speed(double veil_strength);

// Moves the mote by one frame (rebirth included, drawing from `rebirth`) and says how to draw it.
MoteDraw advance_mote(Mote& m, const MoteFrame& f, std::mt19937_64& rebirth);

}  // namespace gladewend
