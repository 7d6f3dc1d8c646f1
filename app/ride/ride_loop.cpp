#include "ride_loop.h"

#include <algorithm>
#include <chrono>
#include <map>
#include <memory>
#include <optional>

#include "constants.h"
#include "failure.h"
#include "frame_delta.h"
#include "frame_limiter.h"
#include "ride_plate.h"
#include "scene.h"

namespace gladewend {

namespace {

constexpr double MAX_FRAME_DELTA = 0.05;  // s: a stall must not fling the motes
// While dark, the longest sleep between two looks at the display and at what can end the run:
// the ride comes back within this, and a stop that no event brings is seen within it.
constexpr int DARK_LOOK_MS = 100;

// The wall clock, which may be set back or forward during a run; the picture follows it.
double wall_seconds() {
  using namespace std::chrono;
  return duration<double>(system_clock::now().time_since_epoch()).count();
}

// Seconds on a clock that no one sets: what the input guards measure.
double steady_seconds() {
  using namespace std::chrono;
  return duration<double>(steady_clock::now().time_since_epoch()).count();
}

bool fits(const Scene& scene, const SDL_Surface* screen) {
  return scene.w == screen->w && scene.h == screen->h &&
         scene.plate.img->format->format == view_format_for(screen->format->format);
}

// One scene per screen id, built from the run's one plate. Scenes whose screen is gone are
// dropped; a screen of a new size or format gets a new scene.
class Scenes {
 public:
  explicit Scenes(SharedPlate plate) : plate_(std::move(plate)) {}

  // Makes the scenes match `screens`; nothing is rebuilt or allocated while they already do,
  // which is every frame but those where a screen came, went or changed.
  void follow(const std::vector<RideScreen>& screens) {
    if (match(screens)) return;
    std::map<int, std::unique_ptr<Scene>> kept;
    for (const RideScreen& s : screens) {
      auto it = scenes_.find(s.id);
      if (it != scenes_.end() && fits(*it->second, s.surface)) kept[s.id] = std::move(it->second);
      else kept[s.id] = std::make_unique<Scene>(plate_, s.surface->w, s.surface->h, s.surface->format->format);
    }
    scenes_ = std::move(kept);
  }

  // Every screen's frame for time t; the same t and frame delta for all.
  void step(const std::vector<RideScreen>& screens, double t) {
    follow(screens);
    for (const RideScreen& s : screens)
      if (s.draw) scenes_.at(s.id)->step(s.surface, t);
  }

 private:
  bool match(const std::vector<RideScreen>& screens) const {
    if (screens.size() != scenes_.size()) return false;
    return std::all_of(screens.begin(), screens.end(), [&](const RideScreen& s) {
      auto it = scenes_.find(s.id);
      return it != scenes_.end() && fits(*it->second, s.surface);
    });
  }

  SharedPlate plate_;
  std::map<int, std::unique_ptr<Scene>> scenes_;
};

}  // namespace

void ride(const RideOutput& out) {
  std::vector<RideScreen> screens;
  if (!out.screens(screens)) return;
  if (screens.empty()) throw Failure("nothing to show the ride on");
  const double steady_start = steady_seconds();
  // Until the plate is in, nothing is drawn, and the run can be ended as at any other time.
  std::optional<DecodedPlate> decoded =
      out.plate->wait([&] { return out.keep_running(steady_seconds() - steady_start); });
  if (!decoded) return;
  Scenes scenes(plate_surface(std::move(*decoded), LIKELY_VIEW_FORMAT));
  if (!out.screens(screens)) return;
  scenes.follow(screens);
  // Created after the scenes, so loading the plate counts into neither the first delta nor t.
  FrameLimiter limiter;
  const double start = wall_seconds();
  bool running = true;
  while (running) {
    if (out.dark && out.dark()) {
      out.idle(DARK_LOOK_MS);
      running = out.keep_running(steady_seconds() - steady_start);
      continue;
    }
    _dt = std::min(static_cast<double>(limiter.tick(FPS)) / 1000.0, MAX_FRAME_DELTA);
    const double t = wall_seconds() - start;
    running = out.keep_running(steady_seconds() - steady_start);
    if (!out.screens(screens)) return;
    scenes.step(screens, t);
    if (!out.present()) return;
  }
}

}  // namespace gladewend
