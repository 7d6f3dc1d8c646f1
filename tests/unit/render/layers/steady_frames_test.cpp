// Frames in the steady state allocate nothing on the heap: the scaler's tables and rows, the
// view and the layers' buffers are kept from frame to frame. Counted by counted_new.h.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "counted_new.h"
#include "frame_delta.h"
#include "plate_fixture.h"
#include "scaler.h"
#include "scaler_testing.h"
#include "scene.h"
#include "temp_dir.h"

namespace gladewend {
namespace {

using gladewend::testing::allocations;

constexpr int FRAMES_PER_CYCLE = 46 * 30;  // one ride cycle at the saver's 30 frames per second

struct SteadyCase {
  const char* what;
  int pw, ph, w, h;
  Uint32 format;
};

void PrintTo(const SteadyCase& c, std::ostream* os) { *os << c.what; }

class SteadyFrames : public ::testing::TestWithParam<SteadyCase> {};

// One whole cycle warms up every size of crop the ride shows; the next, with the saddle's
// rhythm at other phases, then allocates nothing: no scaler table, ring or view is rebuilt
// into new memory, in the zoom, the sun shaft, the swap or the motes' rebirths.
TEST_P(SteadyFrames, AllocateNothingAfterTheFirstCycle) {
  const SteadyCase& c = GetParam();
  gladewend::testing::TempDir tmp;
  const auto plate = tmp.path() / "plate.png";
  gladewend::testing::write_plate(plate, c.pw, c.ph, [](int x, int y) {
    return SDL_Color{Uint8(x * 7), Uint8(y * 3), Uint8(x ^ y), 255};
  });
  const long at_start = allocations.load();
  Scene scene(load_plate(plate, c.format), c.w, c.h, c.format);
  ASSERT_GT(allocations.load(), at_start) << "the counting operator new is not the one in use";
  auto screen = gladewend::testing::make_screen(c.w, c.h, c.format);
  _dt = 1.0 / 30;
  int frame = 0;
  for (; frame < FRAMES_PER_CYCLE; ++frame) scene.step(screen.get(), frame / 30.0);
  const long before = allocations.load();
  for (; frame < 2 * FRAMES_PER_CYCLE; ++frame) scene.step(screen.get(), frame / 30.0);
  EXPECT_EQ(allocations.load() - before, 0);
}

INSTANTIATE_TEST_SUITE_P(
    Scenes, SteadyFrames,
    ::testing::Values(SteadyCase{"shrinking_onto_a_screen_of_the_plates_format", 600, 450, 320, 180,
                                 SDL_PIXELFORMAT_RGB888},
                      SteadyCase{"growing_onto_a_screen_of_the_plates_format", 200, 150, 320, 180,
                                 SDL_PIXELFORMAT_RGB888},
                      SteadyCase{"through_a_view_buffer_and_SDLs_blits", 600, 450, 320, 180, SDL_PIXELFORMAT_RGB24},
                      SteadyCase{"from_the_plates_reduced_copies", 1400, 1050, 320, 180, SDL_PIXELFORMAT_RGB888}),
    [](const auto& info) { return std::string(info.param.what); });

// The scenes above run on the widest kernels only. Each narrower instruction set has paths of
// its own (the rows-first one of SSE2 among them), and each keeps its tables and rows too.
TEST(SteadyScaler, RepeatedSizesAllocateNothingOnEveryInstructionSet) {
  const int sizes[][4] = {{240, 135, 192, 108}, {240, 135, 128, 72}, {240, 135, 384, 216}, {300, 40, 7, 3}};
  std::vector<std::uint8_t> source(300 * 135 * 4, 90), target(384 * 216 * 4);
  const Wash wash{{255, 245, 225, 0}, 106};
  for (const std::string& isa : ScalerInstructionSet::available()) {
    for (const auto& s : sizes) {
      SmoothScaler scaler;
      ASSERT_TRUE(ScalerInstructionSet::pin(scaler, isa));
      const PixelRect from{source.data(), s[0], s[1], std::ptrdiff_t{s[0]} * 4};
      const PixelTarget to{target.data(), s[2], s[3], std::ptrdiff_t{s[2]} * 4};
      scaler.scale(from, to);
      const long before = allocations.load();
      scaler.scale(from, to);
      scaler.scale(from, to, &wash);
      EXPECT_EQ(allocations.load() - before, 0)
          << isa << ", " << s[0] << "x" << s[1] << " -> " << s[2] << "x" << s[3];
    }
  }
}

}  // namespace
}  // namespace gladewend
