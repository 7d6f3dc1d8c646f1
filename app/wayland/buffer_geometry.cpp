#include "buffer_geometry.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

namespace gladewend {

namespace {

constexpr int FRACTION_UNIT = 120;  // wp_fractional_scale_v1 states its scale in 120ths

// A logical size rounded from the mode may differ from the window's by a pixel either way.
bool about(int a, int b) { return std::abs(a - b) <= 1; }

// The mode as the window sees it: a quarter-turned output has its mode's sides swapped.
Size upright(Size mode, Size logical) {
  const bool mode_wide = mode.w >= mode.h, logical_wide = logical.w >= logical.h;
  return mode_wide == logical_wide ? mode : Size{mode.h, mode.w};
}

}  // namespace

BufferPlan plan_buffer(Size logical, const ScaleOffer& offer) {
  const bool told = offer.viewporter && offer.preferred_120 > 0;
  const bool fractional = told && offer.preferred_120 % FRACTION_UNIT != 0;
  const int whole = told && !fractional ? offer.preferred_120 / FRACTION_UNIT : std::max(1, offer.integer_scale);
  const double scale = fractional ? static_cast<double>(offer.preferred_120) / FRACTION_UNIT : whole;
  const bool full_screen = offer.output_logical && offer.output_pixels && offer.output_pixels->w > 0 &&
                           offer.output_pixels->h > 0 && about(logical.w, offer.output_logical->w) &&
                           about(logical.h, offer.output_logical->h);
  const Size real = full_screen ? upright(*offer.output_pixels, logical) : Size{};
  if (full_screen && !fractional && offer.viewporter &&
      (logical.w * whole >= real.w + whole || logical.h * whole >= real.h + whole))
    return {real, 1, true, logical};
  if (!fractional) return {{logical.w * whole, logical.h * whole}, whole, false, logical};
  const auto pixels = [&](int length, int real_length) {
    const double exact = length * scale;
    // Where the scaled size is the mode but for rounding, it is the mode.
    if (full_screen && std::abs(exact - real_length) < 1.0) return real_length;
    return std::max(1, static_cast<int>(std::lround(exact)));
  };
  return {{pixels(logical.w, real.w), pixels(logical.h, real.h)}, 1, true, logical};
}

void ride_places(Size window, Size pixels, const std::vector<Rect>& outputs, std::vector<Rect>& places) {
  places.clear();
  const Rect whole{0, 0, pixels.w, pixels.h};
  const auto shown = [](const Rect& o) { return o.w > 0 && o.h > 0; };
  int count = 0, left = 0, top = 0, right = 0, bottom = 0;
  for (const Rect& o : outputs) {
    if (!shown(o)) continue;
    if (count++ == 0) left = right = o.x, top = bottom = o.y;
    left = std::min(left, o.x);
    top = std::min(top, o.y);
    right = std::max(right, o.x + o.w);
    bottom = std::max(bottom, o.y + o.h);
  }
  if (count < 2 || window.w <= 0 || window.h <= 0 || !about(window.w, right - left) || !about(window.h, bottom - top)) {
    places.push_back(whole);
    return;
  }
  // Logical to frame pixels, each edge rounded, so neighbouring places meet without a gap.
  const auto px_x = [&](int x) { return static_cast<int>(std::lround(static_cast<double>(x) * pixels.w / window.w)); };
  const auto px_y = [&](int y) { return static_cast<int>(std::lround(static_cast<double>(y) * pixels.h / window.h)); };
  for (const Rect& o : outputs) {
    if (!shown(o)) continue;
    const int x0 = std::clamp(px_x(o.x - left), 0, pixels.w), x1 = std::clamp(px_x(o.x + o.w - left), 0, pixels.w);
    const int y0 = std::clamp(px_y(o.y - top), 0, pixels.h), y1 = std::clamp(px_y(o.y + o.h - top), 0, pixels.h);
    const Rect place{x0, y0, x1 - x0, y1 - y0};
    // A mirrored output shares its place with the first of its kind: one ride there.
    if (place.w > 0 && place.h > 0 && std::find(places.begin(), places.end(), place) == places.end())
      places.push_back(place);
  }
  if (places.empty()) places.push_back(whole);
}

}  // namespace gladewend
