// Prints one hash per frame of the plate layer over a whole ride cycle, at six screen sizes,
// for each instruction set the scaler runs here and for two screen formats (the plate's own,
// drawn in one pass, and a 24-bit one that takes the blit and the separate veil). Run it before
// and after a change that must not alter the frames and compare the outputs with cmp.
//
//   SDL_VIDEODRIVER=dummy build-bench/frame_hashes [plate.png] > hashes.txt
#include <SDL.h>

#include <cstdint>
#include <cstdio>
#include <exception>
#include <string>

#include "failure.h"
#include "ride_plate.h"
#include "scaler_testing.h"

namespace gladewend {

struct RidePlateInstructionSet {
  static bool pin(RidePlate& plate, const std::string& isa) { return ScalerInstructionSet::pin(plate.scaler_, isa); }
};

}  // namespace gladewend

namespace {

using namespace gladewend;

// FNV-1a, 64 bits, over the visible bytes of each row (never the rows' padding).
std::uint64_t frame_hash(const SDL_Surface* s) {
  std::uint64_t h = 14695981039346656037ull;
  const int row_bytes = s->w * s->format->BytesPerPixel;
  for (int y = 0; y < s->h; ++y) {
    const auto* row = static_cast<const std::uint8_t*>(s->pixels) + static_cast<std::ptrdiff_t>(y) * s->pitch;
    for (int i = 0; i < row_bytes; ++i) h = (h ^ row[i]) * 1099511628211ull;
  }
  return h;
}

struct Size {
  int w, h;
};
// The windowed mode, small and large screens, a 4K one, and the daemons' previews (640x480 and
// 320x240), whose views come from the plate's reduced copies where the plate is four times
// their size or more.
constexpr Size SIZES[] = {{1100, 640}, {640, 360}, {1920, 1080}, {3840, 2160}, {640, 480}, {320, 240}};
constexpr Uint32 FORMATS[] = {SDL_PIXELFORMAT_RGB888, SDL_PIXELFORMAT_RGB24};
constexpr int HALF_SECONDS = 92;  // t = 0, 0.5, … 46 s: the whole cycle and its first frame again

void hash_cycle(const std::string& plate_path, const std::string& isa, Uint32 format, Size size) {
  SurfacePtr screen(SDL_CreateRGBSurfaceWithFormat(0, size.w, size.h, SDL_BITSPERPIXEL(format), format));
  if (!screen) sdl_failure("cannot make a screen");
  RidePlate plate(load_plate(plate_path, format), size.w, size.h, format);
  if (!RidePlateInstructionSet::pin(plate, isa)) throw Failure("cannot pin the scaler to " + isa);
  for (int i = 0; i <= HALF_SECONDS; ++i) {
    const double t = i * 0.5;
    plate.step(screen.get(), t);
    std::printf("%s %s %dx%d t=%.1f %016llx\n", isa.c_str(), SDL_GetPixelFormatName(format), size.w, size.h, t,
                static_cast<unsigned long long>(frame_hash(screen.get())));
  }
}

}  // namespace

int main(int argc, char** argv) {
  const std::string plate_path = argc > 1 ? argv[1] : GLADEWEND_PLATE_PATH;
  try {
    for (const std::string& isa : ScalerInstructionSet::available())
      for (const Uint32 format : FORMATS)
        for (const Size size : SIZES) hash_cycle(plate_path, isa, format, size);
  } catch (const std::exception& e) {
    std::fprintf(stderr, "frame_hashes: %s\n", e.what());
    return 1;
  }
  return 0;
}
