// A folder of 12 MP photos ridden at the saver's pace: the worker reads, decodes and analyses the
// next photo while the frames go on, and each cut swaps it in. Every frame is timed (the swap
// included) against the limiter's interval of 1/FPS s; the cuts come every CYCLE_FRAMES frames
// instead of every 46 s, so that many cuts are seen in a short run, while the worker still has
// more than a second for each photo.
//
//   SDL_VIDEODRIVER=dummy build-bench/folder_bench [CUTS] [WxH]   (default 8 cuts at 1920x1080)
#include <SDL.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <thread>
#include <vector>

#include "constants.h"
#include "cycle.h"
#include "focus_pictures.h"
#include "frame_delta.h"
#include "jpeg_writer.h"
#include "picture_feed.h"
#include "plate_folder.h"
#include "scene.h"

namespace {

using namespace gladewend;
using Clock = std::chrono::steady_clock;

constexpr int PHOTO_W = 4000, PHOTO_H = 3000;  // a phone's 12 MP
constexpr int PHOTOS = 4;
constexpr int CYCLE_FRAMES = 45;  // frames from one cut to the next: 1.5 s at 30 frames a second

void write_photos(const std::filesystem::path& dir) {
  for (int i = 0; i < PHOTOS; ++i) {
    const test::Painting p = test::road(PHOTO_W, PHOTO_H, 0.2 + 0.2 * i, 0.4 + 0.05 * i);
    const PixelRect px = p.rect();
    const auto file = testing::encode_jpeg(PHOTO_W, PHOTO_H, false, false, [&](std::vector<JSAMPLE>& row, unsigned y) {
      const auto* src = reinterpret_cast<const std::uint32_t*>(px.data + y * px.stride);
      for (int x = 0; x < PHOTO_W; ++x)
        for (int c = 0; c < 3; ++c) row[3 * x + c] = static_cast<JSAMPLE>(src[x] >> (16 - 8 * c));
    });
    std::ofstream(dir / ("photo" + std::to_string(i) + ".jpg"), std::ios::binary)
        .write(reinterpret_cast<const char*>(file.bytes.data()), static_cast<std::streamsize>(file.bytes.size()));
  }
}

double ms(Clock::duration d) { return std::chrono::duration<double, std::milli>(d).count(); }

}  // namespace

int main(int argc, char** argv) {
  const int cuts = argc > 1 ? std::atoi(argv[1]) : 8;
  int w = 1920, h = 1080;
  if (argc > 2) std::sscanf(argv[2], "%dx%d", &w, &h);
  const auto dir = std::filesystem::temp_directory_path() / "gladewend-folder-bench";
  std::filesystem::create_directories(dir);
  if (list_pictures(dir).size() != PHOTOS) write_photos(dir);

  const Uint32 format = LIKELY_VIEW_FORMAT;
  PictureFeed feed(dir, PictureOrder([dir] { return list_pictures(dir); }, true, 38), PictureFeed::decoder(plate_format(format)),
                   [](const std::string& line) { std::fprintf(stderr, "%s\n", line.c_str()); });
  auto first = feed.wait([] { return true; });
  const std::optional<NormPoint> focus = first->focus;
  Scene scene(plate_surface(std::move(*first)), w, h, format, focus);
  SDL_Surface* screen = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, format);

  const auto interval = std::chrono::microseconds(1000000 / FPS);
  _dt = 1.0 / FPS;
  CutWatch watch;
  std::vector<double> cut_ms, other_ms, swap_ms;
  int swaps = 0, missed = 0, late = 0;
  auto next = Clock::now();
  for (int frame = 0; frame < cuts * CYCLE_FRAMES + 2; ++frame) {
    std::this_thread::sleep_until(next);
    const auto start = Clock::now();
    if (start - next > interval) ++late;  // the frame began later than its interval allows
    next = std::max(next + interval, start);
    // Ride time that reaches a cut every CYCLE_FRAMES frames: the frames before a cut are the
    // deep layer's last, those after it the fresh layer's first.
    const int in_cycle = frame % CYCLE_FRAMES;
    const double t = (frame / CYCLE_FRAMES) * CYCLE + (CYCLE - FADE / 2) - 0.5 + in_cycle / 30.0;
    const bool cut = watch.crossed(t);
    if (cut) {
      const auto s0 = Clock::now();
      if (auto picture = feed.take()) {
        const std::optional<NormPoint> f = picture->focus;
        scene.plate.show(plate_surface(std::move(*picture)), f);
        ++swaps;
      } else {
        ++missed;
      }
      swap_ms.push_back(ms(Clock::now() - s0));
    }
    scene.step(screen, t);
    (cut ? cut_ms : other_ms).push_back(ms(Clock::now() - start));
  }
  auto worst = [](const std::vector<double>& v) { return v.empty() ? 0.0 : *std::max_element(v.begin(), v.end()); };
  auto median = [](std::vector<double> v) {
    if (v.empty()) return 0.0;
    std::nth_element(v.begin(), v.begin() + static_cast<std::ptrdiff_t>(v.size() / 2), v.end());
    return v[v.size() / 2];
  };
  std::printf("%dx%d, %d photos of %dx%d, %d cuts: %d swapped, %d waited for the next cut\n", w, h, PHOTOS, PHOTO_W,
              PHOTO_H, cuts, swaps, missed);
  std::printf("limit %.1f ms; frames at a cut: worst %.2f ms (swap alone worst %.3f ms); other frames: median %.2f, "
              "worst %.2f ms; frames begun late: %d\n",
              ms(interval), worst(cut_ms), worst(swap_ms), median(other_ms), worst(other_ms), late);
  SDL_FreeSurface(screen);
  return late == 0 && worst(cut_ms) < ms(interval) ? 0 : 1;
}
