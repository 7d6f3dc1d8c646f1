#pragma once
// The ride cycle: which layer shows at frame time t, at which zoom, and how strong the sun veil is.
// A pure function of t, so any frame can be rendered in any order.

#include <cstdint>

namespace gladewend {

// The sun veil: the color the shaft washes the view toward, and its opacity at full strength.
struct Rgb {
  std::uint8_t r, g, b;
};
inline constexpr Rgb VEIL_COLOR{255, 241, 205};  // pale warm cream
inline constexpr double VEIL_FULL_OPACITY = 150;  // of 255, at strength 1

enum class Layer { Deep, Fresh };

struct CyclePhase {
  double p;         // seconds into the cycle, 0 <= p < CYCLE (p == CYCLE only by rounding of tiny negative t)
  Layer layer;
  double zoom;      // as handed to the view, before the saddle surge
  double strength;  // veil strength 0..1; exactly 0 outside the sun shaft
  int opacity;      // veil opacity 1..150 when the veil is drawn, 0 when it is not
};

double cycle_position(double t);
CyclePhase ride_phase(double t);

// Which stretch between two cuts t lies in: 0 from t = 0 up to the first cut (the swap under the
// light, 42 s), 1 from there to the next cut, and so on (negative before t = 0). A folder's next
// picture comes in when this changes from one frame to the next.
std::int64_t cut_index(double t);

// Sees the cuts between the frames it is shown: true for the first frame past a cut (or past
// several, after a jump of the clock), never for the first frame it sees.
class CutWatch {
 public:
  bool crossed(double t) {
    const std::int64_t now = cut_index(t);
    const bool cut = seen_ && now != last_;
    seen_ = true;
    last_ = now;
    return cut;
  }

 private:
  bool seen_ = false;
  std::int64_t last_ = 0;
};

}  // namespace gladewend
