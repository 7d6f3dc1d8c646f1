#include "capture.h"

#include <atomic>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <optional>
#include <system_error>
#include <utility>

#include "check_frames.h"
#include "failure.h"
#include "frame_delta.h"
#include "frame_file.h"
#include "frame_writer.h"
#include "plate_convert.h"
#include "scene.h"
#include "sdl_session.h"

namespace gladewend {

namespace fs = std::filesystem;

namespace {

std::atomic<int> stop_signal{0};

void request_stop(int signal) { stop_signal = signal; }

// SIGTERM and SIGINT end a capture after the frame in hand; SDL is told to leave them alone.
void catch_capture_stops() {
  SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
  struct sigaction action {};
  action.sa_handler = request_stop;
  sigemptyset(&action.sa_mask);
  sigaction(SIGTERM, &action, nullptr);
  sigaction(SIGINT, &action, nullptr);
  remove_temporaries_on_fatal_signals();
}

void make_directory(const std::string& out_dir) {
  std::error_code ec;
  fs::create_directories(out_dir, ec);
  if (!ec && fs::is_directory(out_dir, ec)) return;
  if (!ec) ec = std::make_error_code(std::errc::not_a_directory);
  throw Failure("cannot create capture directory '" + out_dir + "': " + ec.message());
}

// Byte offset of a channel within a native 32-bit pixel.
int byte_of(Uint32 mask) {
  int shift = 0;
  while (shift < 32 && !((mask >> shift) & 1)) ++shift;
  return SDL_BYTEORDER == SDL_LIL_ENDIAN ? shift / 8 : 3 - shift / 8;
}

FrameCopy copy_frame(SDL_Surface* screen) {
  SurfacePtr converted;
  const SDL_PixelFormat* f = screen->format;
  if (f->BytesPerPixel != 4 || SDL_ISPIXELFORMAT_INDEXED(f->format)) {
    converted.reset(SDL_ConvertSurfaceFormat(screen, SDL_PIXELFORMAT_RGBA32, 0));
    if (!converted) sdl_failure("cannot convert a check frame");
    screen = converted.get();
    f = screen->format;
  }
  FrameCopy copy{std::vector<std::uint8_t>(std::size_t(screen->w) * screen->h * 4), screen->w, screen->h,
                 byte_of(f->Rmask), byte_of(f->Gmask), byte_of(f->Bmask)};
  const auto* src = static_cast<const std::uint8_t*>(screen->pixels);
  for (int y = 0; y < screen->h; ++y)
    std::memcpy(copy.px.data() + std::size_t(y) * screen->w * 4, src + std::ptrdiff_t{y} * screen->pitch,
                std::size_t(screen->w) * 4);
  return copy;
}

Failure stopped_at(std::int64_t frame, std::int64_t total) {
  const int signal = stop_signal;
  return Failure("capture stopped by " + std::string(signal == SIGINT ? "SIGINT" : "SIGTERM") + " at frame " +
                     std::to_string(frame) + " of " + std::to_string(total),
                 128 + signal);
}

}  // namespace

int run_capture(const CaptureArgs& args) {
  if (!args.frames_error.empty()) throw Failure(args.frames_error, 2);
  const std::string& out_dir = args.out_dir;
  const int w = args.w, h = args.h;
  setenv("SDL_VIDEODRIVER", "dummy", 0);  // an existing value, even an empty one, stays
  catch_capture_stops();
  // Decoded while SDL starts; a stop meanwhile ends the run before its first frame.
  PlateLoad plate(std::nullopt, pixel_order_for(LIKELY_VIEW_FORMAT));
  SdlSession sdl;
  WindowPtr window(SDL_CreateWindow("", SDL_WINDOWPOS_UNDEFINED, SDL_WINDOWPOS_UNDEFINED, w, h, 0));
  if (!window) sdl_failure("cannot open a " + std::to_string(w) + "x" + std::to_string(h) + " display");
  SDL_Surface* screen = window_surface(window.get());
  const std::int64_t total = capture_frame_count(args.seconds);
  std::optional<DecodedPlate> decoded = plate.wait([] { return stop_signal == 0; });
  if (!decoded) throw stopped_at(0, total);
  Scene scene(plate_surface(std::move(*decoded), LIKELY_VIEW_FORMAT), w, h, screen->format->format);

  make_directory(out_dir);
  const auto shots = check_frames(total);
  const double frame_delta = 1.0 / CAPTURE_FPS;
  _dt = frame_delta;
  CheckFrameWriter writer(out_dir, [] { return stop_signal != 0; }, args.frames ? "frame" : "check frame");
  std::int64_t i = 0;
  for (; i < total && !stop_signal && !writer.failure(); ++i) {
    scene.step(screen, static_cast<double>(i) * frame_delta);
    if (auto name = kept_frame_name(shots, args.frames, i)) writer.submit(std::move(*name), copy_frame(screen));
  }
  writer.finish();
  if (auto failure = writer.failure()) throw Failure(*failure);
  if (stop_signal) throw stopped_at(i, total);
  return 0;
}

}  // namespace gladewend
