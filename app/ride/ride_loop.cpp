#include "ride_loop.h"

#include <algorithm>
#include <chrono>
#include <map>
#include <memory>
#include <optional>

#include <sys/resource.h>

#include "failure.h"
#include "frame_delta.h"
#include "frame_limiter.h"
#include "fps_overlay.h"
#include "ride_plate.h"
#include "scene.h"

namespace gladewend {

namespace {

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

// The processor time this process has used, user and system, in seconds.
double cpu_seconds() {
  rusage use{};
  getrusage(RUSAGE_SELF, &use);
  const auto seconds = [](const timeval& t) { return static_cast<double>(t.tv_sec) + t.tv_usec / 1e6; };
  return seconds(use.ru_utime) + seconds(use.ru_stime);
}

// The -fps readout in the bottom-left corner of every surface drawn this frame. Surfaces that
// are not 32 bits a pixel (none the modes make) are left without it.
void draw_readout(const FpsMeter& meter, const std::vector<RideScreen>& screens) {
  if (meter.rate_line().empty()) return;
  for (const RideScreen& s : screens) {
    SDL_Surface* surface = s.surface;
    if (!s.draw || surface->format->BytesPerPixel != 4) continue;
    const int scale = text_scale(surface->h);
    const int line = (GLYPH_H + 3) * scale;  // a line's height with its gap
    const int x = 4 * scale, y = surface->h - 4 * scale - 2 * line;
    const TextTarget to{static_cast<std::uint32_t*>(surface->pixels), surface->w, surface->h,
                        static_cast<std::size_t>(surface->pitch)};
    const std::uint32_t ink = SDL_MapRGB(surface->format, 255, 255, 255);
    const std::uint32_t shadow = SDL_MapRGB(surface->format, 0, 0, 0);
    draw_text(to, x, y, meter.rate_line(), scale, ink, shadow);
    draw_text(to, x, y + line, meter.load_line(), scale, ink, shadow);
  }
}

bool fits(const Scene& scene, const SDL_Surface* screen) {
  return scene.w == screen->w && scene.h == screen->h &&
         scene.plate.img->format->format == view_format_for(screen->format->format);
}

// One scene per screen id, built from the run's one plate. Scenes whose screen is gone are
// dropped; a screen of a new size or format gets a new scene.
class Scenes {
 public:
  Scenes(SharedPlate plate, std::optional<NormPoint> focus) : plate_(std::move(plate)), focus_(focus) {}

  // Makes the scenes match `screens`; nothing is rebuilt or allocated while they already do,
  // which is every frame but those where a screen came, went or changed.
  void follow(const std::vector<RideScreen>& screens) {
    if (match(screens)) return;
    std::map<int, std::unique_ptr<Scene>> kept;
    for (const RideScreen& s : screens) {
      auto it = scenes_.find(s.id);
      if (it != scenes_.end() && fits(*it->second, s.surface)) kept[s.id] = std::move(it->second);
      else kept[s.id] = std::make_unique<Scene>(plate_, s.surface->w, s.surface->h, s.surface->format->format, focus_);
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
  std::optional<NormPoint> focus_;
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
  const std::optional<NormPoint> focus = decoded->focus;
  Scenes scenes(plate_surface(std::move(*decoded), LIKELY_VIEW_FORMAT), focus);
  if (!out.screens(screens)) return;
  scenes.follow(screens);
  // Created after the scenes, so loading the plate counts into neither the first delta nor t.
  FrameLimiter limiter;
  FpsMeter meter;
  const double max_delta = frame_delta_cap(out.settings.delay_us);
  const double start = wall_seconds();
  bool running = true;
  while (running) {
    if (out.dark && out.dark()) {
      out.idle(DARK_LOOK_MS);
      running = out.keep_running(steady_seconds() - steady_start);
      continue;
    }
    _dt = std::min(static_cast<double>(limiter.tick(out.settings.delay_us)) / 1000.0, max_delta);
    const double t = wall_seconds() - start;
    running = out.keep_running(steady_seconds() - steady_start);
    if (!out.screens(screens)) return;
    scenes.step(screens, t);
    if (out.settings.show_fps) {
      meter.frame(steady_seconds(), cpu_seconds());
      draw_readout(meter, screens);
    }
    if (!out.present()) return;
  }
}

}  // namespace gladewend
