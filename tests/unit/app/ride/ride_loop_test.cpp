// The one frame loop, driven through the presenter contract as every mode drives it: the frames'
// time and delta come from the presenter's clock, and each way a run ends draws what it should.
#include "ride_loop.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

#include "frame_delta.h"
#include "plate_convert.h"
#include "plate_fixture.h"
#include "scene.h"
#include "temp_dir.h"

namespace gladewend {
namespace {

constexpr int W = 64, H = 36;

// Times far apart, so that every frame differs from the one before; deltas the motes move by.
class ListedClock final : public FrameClock {
 public:
  std::vector<std::string>* log = nullptr;
  int handed = 0;
  void start() override { log->push_back("start"); }
  FrameTime next() override {
    ++handed;
    return {3.7 * handed, 0.001 * handed};
  }
};

// One offscreen screen; each presented frame is kept with the frame delta it was drawn with.
class FakePresenter final : public Presenter {
 public:
  ListedClock listed;
  std::vector<std::string> log;
  SurfacePtr screen = testing::make_screen(W, H);
  int screens_before_end = 1000;  // calls of `screens` that still answer yes
  int dark_looks = 0;             // looks at the display that find it dark
  std::vector<std::vector<std::uint8_t>> frames;
  std::vector<double> deltas;

  FakePresenter() { listed.log = &log; }
  FrameClock& clock() override { return listed; }
  bool screens(std::vector<RideScreen>& list) override {
    list.assign(1, RideScreen{0, screen.get()});
    return screens_before_end-- > 0;
  }
  void begin() override { log.push_back("begin"); }
  bool present() override {
    const auto* px = static_cast<const std::uint8_t*>(screen->pixels);
    frames.emplace_back(px, px + std::size_t(screen->pitch) * H);
    deltas.push_back(_dt);
    return true;
  }
  bool dark() override { return dark_looks > 0; }
  void idle(int) override { --dark_looks; }
};

struct Plate {
  testing::TempDir dir;
  std::filesystem::path path = dir.path() / "plate.png";
  Plate() {
    testing::write_plate(path, 160, 90, [](int x, int y) { return SDL_Color{Uint8(x), Uint8(y * 2), Uint8(x ^ y), 255}; });
  }
  PlateLoad load() const { return PlateLoad(path, plate_format(LIKELY_VIEW_FORMAT)); }
};

// A new Scene's first frame at time t with frame delta dt, for the plate as a picture of the
// user's own: headed for the focus found in it.
std::vector<std::uint8_t> first_frame(const std::filesystem::path& plate, double t, double dt) {
  const std::optional<NormPoint> focus =
      PlateLoad(plate, plate_format(LIKELY_VIEW_FORMAT)).wait([] { return true; })->focus;
  Scene scene(load_plate(plate, SDL_PIXELFORMAT_RGB888), W, H, SDL_PIXELFORMAT_RGB888, focus);
  SurfacePtr screen = testing::make_screen(W, H);
  _dt = dt;
  scene.step(screen.get(), t);
  const auto* px = static_cast<const std::uint8_t*>(screen->pixels);
  return {px, px + std::size_t(screen->pitch) * H};
}

TEST(Ride, TakesEachFramesTimeAndDeltaFromThePresentersClock) {
  const Plate plate;
  PlateLoad load = plate.load();
  FakePresenter p;
  // Asked while the plate decodes too, and then once a frame: the third frame is the last.
  ride(p, load, false, [&](const std::vector<InputEvent>&, double) { return p.listed.handed < 3; });
  ASSERT_EQ(p.frames.size(), 3u);  // the frame in which the end is seen is drawn and presented
  EXPECT_EQ(p.log, (std::vector<std::string>{"begin", "start"}));
  EXPECT_EQ(p.deltas, (std::vector<double>{0.001, 0.002, 0.003}));
  // The clock's t and delta reach the scene: the first frame is a new scene's at that moment.
  EXPECT_EQ(p.frames[0], first_frame(plate.path, 3.7, 0.001));
  EXPECT_NE(p.frames[0], first_frame(plate.path, 7.4, 0.001));
}

struct EndCase {
  const char* what;
  int screens_before_end;
  int dark_looks;
  std::size_t frames;  // drawn and presented
  int moments;         // asked of the clock
  bool begun;
};

class RideEnds : public ::testing::TestWithParam<EndCase> {};

TEST_P(RideEnds, DrawsWhatItShould) {
  const EndCase& c = GetParam();
  const Plate plate;
  PlateLoad load = plate.load();
  FakePresenter p;
  p.screens_before_end = c.screens_before_end;
  p.dark_looks = c.dark_looks;
  ride(p, load, false, [&](const std::vector<InputEvent>&, double) { return p.listed.handed < 2; });
  EXPECT_EQ(p.frames.size(), c.frames);
  EXPECT_EQ(p.listed.handed, c.moments);
  EXPECT_EQ(!p.log.empty(), c.begun);
  EXPECT_EQ(p.dark_looks, 0);  // every dark look waited
}

INSTANTIATE_TEST_SUITE_P(
    Cases, RideEnds,
    ::testing::Values(
        EndCase{"the second frame is the last", 1000, 0, 2, 2, true},
        // Before the plate: nothing begins.
        EndCase{"no screens at the start", 0, 0, 0, 0, false},
        // After the plate, before the first frame.
        EndCase{"no screens once the plate is in", 1, 0, 0, 0, false},
        // The second frame's moment is taken, then the run ends with it undrawn.
        EndCase{"no screens for the second frame", 3, 0, 1, 2, true},
        // While dark nothing is drawn and the clock is not asked.
        EndCase{"dark for three looks", 1000, 3, 2, 2, true}),
    [](const auto& info) {
      std::string name = info.param.what;
      for (char& ch : name)
        if (!std::isalnum(static_cast<unsigned char>(ch))) ch = '_';
      return name;
    });

// The frame times a test chooses, one after another.
class ScriptedClock final : public FrameClock {
 public:
  std::vector<double> times;
  std::size_t handed = 0;
  void start() override {}
  FrameTime next() override { return {times[std::min(handed++, times.size() - 1)], 1.0 / 30}; }
};

// Several offscreen screens, each frame's pixel at the middle of every screen kept.
class ScreensPresenter final : public Presenter {
 public:
  ScriptedClock scripted;
  std::vector<SurfacePtr> surfaces;
  std::vector<std::vector<SDL_Color>> middles;  // per frame, per screen
  explicit ScreensPresenter(int count) {
    for (int i = 0; i < count; ++i) surfaces.push_back(testing::make_screen(W, H));
  }
  FrameClock& clock() override { return scripted; }
  bool screens(std::vector<RideScreen>& list) override {
    list.clear();
    for (std::size_t i = 0; i < surfaces.size(); ++i) list.push_back(RideScreen{static_cast<int>(10 + i), surfaces[i].get()});
    return true;
  }
  void begin() override {}
  bool present() override {
    std::vector<SDL_Color> now;
    for (const SurfacePtr& s : surfaces) now.push_back(testing::pixel_at(s.get(), W / 2, H / 2));
    middles.push_back(now);
    return true;
  }
  bool dark() override { return false; }
  void idle(int) override {}
};

// Which of red, green and blue a pixel leans to, the veil's cream wash included.
char hue(SDL_Color c) { return c.r > c.g && c.r > c.b ? 'r' : c.g > c.b ? 'g' : 'b'; }

struct Folder {
  testing::TempDir dir;
  Folder() {
    testing::write_plate(dir.path() / "1_red.png", 96, 54, testing::flat(220, 0, 0));
    std::filesystem::create_directory(dir.path() / "2");
    testing::write_plate(dir.path() / "2" / "green.png", 96, 54, testing::flat(0, 220, 0));
    testing::write_plate(dir.path() / "3_blue.png", 96, 54, testing::flat(0, 0, 220));
  }
  // Capture's way: name order, and each cut waits for its picture.
  PlateLoad load() const { return PlateLoad(dir.path(), plate_format(LIKELY_VIEW_FORMAT), FolderRide{true, {}}); }
};

std::string hues(const ScreensPresenter& p, std::size_t screen) {
  std::string out;
  for (const auto& frame : p.middles) out += hue(frame[screen]);
  return out;
}

// A folder goes by one picture per cycle, each coming in at the frame of the cut under the light,
// in name order, round after round.
TEST(RideFolder, EachCutSwapsToTheNextPicture) {
  const Folder folder;
  PlateLoad load = folder.load();
  ScreensPresenter p(1);
  p.scripted.times = {1, 41.9, 42, 50, 87.9, 88, 100, 134, 150};
  ride(p, load, false, [&](const std::vector<InputEvent>&, double) { return p.scripted.handed < p.scripted.times.size(); });
  EXPECT_EQ(hues(p, 0), "rrgggbbrr");
}

// On several monitors each starts at a picture of its own and moves on by one at each cut.
TEST(RideFolder, EachScreenStartsAtItsOwnPicture) {
  const Folder folder;
  PlateLoad load = folder.load();
  ScreensPresenter p(3);
  p.scripted.times = {1, 42, 88, 100};  // the last frame ends the run
  ride(p, load, false, [&](const std::vector<InputEvent>&, double) { return p.scripted.handed < p.scripted.times.size(); });
  EXPECT_EQ(hues(p, 0), "rgbb");
  EXPECT_EQ(hues(p, 1), "gbrr");
  EXPECT_EQ(hues(p, 2), "brgg");
}

}  // namespace
}  // namespace gladewend
