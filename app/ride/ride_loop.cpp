#include "ride_loop.h"

#include <algorithm>
#include <chrono>
#include <map>
#include <memory>
#include <optional>

#include <sys/resource.h>

#include "cycle.h"
#include "failure.h"
#include "frame_delta.h"
#include "fps_overlay.h"
#include "plate_convert.h"
#include "ride_plate.h"
#include "scene.h"
#include "stop_signals.h"

namespace gladewend {

namespace {

// While dark, the longest sleep between two looks at the display and at what can end the run:
// the ride comes back within this, and a stop that no event brings is seen within it.
constexpr int DARK_LOOK_MS = 100;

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

// A picture as the scenes show it.
struct Shown {
  SharedPlate plate;
  std::optional<NormPoint> focus;
};

Shown shown(DecodedPlate decoded) {
  const std::optional<NormPoint> focus = decoded.focus;
  return Shown{plate_surface(std::move(decoded)), focus};
}

// One scene per screen id. Scenes whose screen is gone are dropped; a screen of a new size or
// format gets a new scene. With a folder of pictures the screens, in the order of their ids,
// show consecutive pictures of the folder's order, and at each cut every screen moves on by one:
// each holds its own picture, and one more is read ahead.
class Scenes {
 public:
  explicit Scenes(Shown first) { pictures_.push_back(std::move(first)); }

  // The picture of the next screen, at the start.
  void add(Shown more) { pictures_.push_back(std::move(more)); }

  // At a cut: each screen takes the picture of the screen after it, the last one `next`.
  void turn(Shown next) {
    pictures_.erase(pictures_.begin());
    pictures_.push_back(std::move(next));
    std::size_t k = 0;
    for (auto& [id, scene] : scenes_) {
      const Shown& p = picture(k++);
      scene->plate.show(p.plate, p.focus);
    }
  }

  // Makes the scenes match `screens`; nothing is rebuilt or allocated while they already do,
  // which is every frame but those where a screen came, went or changed.
  void follow(const std::vector<RideScreen>& screens) {
    if (match(screens)) return;
    std::vector<int> ids;
    for (const RideScreen& s : screens) ids.push_back(s.id);
    std::sort(ids.begin(), ids.end());
    std::map<int, std::unique_ptr<Scene>> kept;
    for (const RideScreen& s : screens) {
      auto it = scenes_.find(s.id);
      if (it != scenes_.end() && fits(*it->second, s.surface)) {
        kept[s.id] = std::move(it->second);
        continue;
      }
      const Shown& p = picture(static_cast<std::size_t>(std::lower_bound(ids.begin(), ids.end(), s.id) - ids.begin()));
      kept[s.id] = std::make_unique<Scene>(p.plate, s.surface->w, s.surface->h, s.surface->format->format, p.focus);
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

  // The k-th screen's picture; screens beyond the pictures read (one plugged in during the
  // run) share the last until the next cut.
  const Shown& picture(std::size_t k) const { return pictures_[std::min(k, pictures_.size() - 1)]; }

  std::vector<Shown> pictures_;
  std::map<int, std::unique_ptr<Scene>> scenes_;
};

}  // namespace

void ride(Presenter& presenter, PlateLoad& plate, bool show_fps, const KeepRunning& keep_running) {
  std::vector<RideScreen> screens;
  std::vector<InputEvent> input;  // kept from frame to frame, like the screens
  const double steady_start = steady_seconds();
  const auto going_on = [&] {
    input.clear();
    presenter.pump(input);
    return !stop_requested() && (!keep_running || keep_running(input, steady_seconds() - steady_start));
  };
  if (!presenter.screens(screens)) return;
  if (screens.empty()) throw Failure("nothing to show the ride on");
  // Until the plate is in, nothing is drawn, and the run can be ended as at any other time.
  std::optional<DecodedPlate> decoded = plate.wait(going_on);
  if (!decoded) return;
  Scenes scenes(shown(std::move(*decoded)));
  if (!presenter.screens(screens)) return;
  // A folder's screens each start at a picture of their own.
  for (std::size_t k = 1; plate.folder() && k < screens.size(); ++k) {
    std::optional<DecodedPlate> more = plate.wait(going_on);
    if (!more) return;
    scenes.add(shown(std::move(*more)));
  }
  scenes.follow(screens);
  CutWatch cuts;
  presenter.begin();
  FrameClock& clock = presenter.clock();
  clock.start();
  FpsMeter meter;
  bool running = true;
  while (running) {
    if (presenter.dark()) {
      presenter.idle(DARK_LOOK_MS);
      running = going_on();
      continue;
    }
    const FrameTime now = clock.next();
    _dt = now.delta;
    running = going_on();
    if (!presenter.screens(screens)) return;
    // A folder's next picture comes in under the light, in the frame of the cut to the wide view.
    if (cuts.crossed(now.t) && plate.folder())
      if (std::optional<DecodedPlate> next = plate.at_cut(going_on)) scenes.turn(shown(std::move(*next)));
    scenes.step(screens, now.t);
    if (show_fps) {
      meter.frame(steady_seconds(), cpu_seconds());
      draw_readout(meter, screens);
    }
    if (!presenter.present()) return;
  }
}

}  // namespace gladewend
