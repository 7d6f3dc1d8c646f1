#include "capture.h"

#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <optional>
#include <system_error>
#include <utility>

#include "kept_frames.h"
#include "failure.h"
#include "frame_delta.h"
#include "frame_file.h"
#include "frame_writer.h"
#include "pixel_layout.h"
#include "plate_convert.h"
#include "scene.h"
#include "sdl_session.h"
#include "stop_signals.h"

namespace gladewend {

namespace fs = std::filesystem;

namespace {

void make_directory(const std::string& out_dir) {
  std::error_code ec;
  fs::create_directories(out_dir, ec);
  if (!ec && fs::is_directory(out_dir, ec)) return;
  if (!ec) ec = std::make_error_code(std::errc::not_a_directory);
  throw Failure("cannot create capture directory '" + out_dir + "': " + ec.message());
}

FramePixels copy_frame(SDL_Surface* screen) {
  SurfacePtr converted;
  const SDL_PixelFormat* f = screen->format;
  if (f->BytesPerPixel != 4 || SDL_ISPIXELFORMAT_INDEXED(f->format)) {
    converted.reset(SDL_ConvertSurfaceFormat(screen, SDL_PIXELFORMAT_RGBA32, 0));
    if (!converted) sdl_failure("cannot convert a check frame");
    screen = converted.get();
    f = screen->format;
  }
  const bool little_endian = SDL_BYTEORDER == SDL_LIL_ENDIAN;
  FramePixels copy{std::vector<std::uint8_t>(std::size_t(screen->w) * screen->h * 4), screen->w, screen->h,
                   channel_byte(f->Rmask, little_endian), channel_byte(f->Gmask, little_endian),
                   channel_byte(f->Bmask, little_endian)};
  const auto* src = static_cast<const std::uint8_t*>(screen->pixels);
  for (int y = 0; y < screen->h; ++y)
    std::memcpy(copy.px.data() + std::size_t(y) * screen->w * 4, src + std::ptrdiff_t{y} * screen->pitch,
                std::size_t(screen->w) * 4);
  return copy;
}

std::string stop_line(int signal, std::int64_t frame, std::int64_t total) {
  return "capture stopped by " + std::string(signal == SIGINT ? "SIGINT" : "SIGTERM") + " at frame " +
         std::to_string(frame) + " of " + std::to_string(total);
}

Failure stopped_at(std::int64_t frame, std::int64_t total) {
  return Failure(stop_line(stop_signal(), frame, total), 128 + stop_signal());
}

}  // namespace

int run_capture(const CaptureArgs& args, const std::optional<std::filesystem::path>& plate_path) {
  if (!args.frames_error.empty()) throw Failure(args.frames_error, 2);
  const std::string& out_dir = args.out_dir;
  const int w = args.w, h = args.h;
  setenv("SDL_VIDEODRIVER", "dummy", 0);  // a driver the user named stays
  const std::int64_t total = capture_frame_count(args.seconds);
  // Until the frames begin, a stop ends the run at once, with the line it ends with later.
  end_at_once_with(stop_line(SIGTERM, 0, total), stop_line(SIGINT, 0, total));
  remove_temporaries_on_fatal_signals();
  // Decoded while SDL starts.
  PlateLoad plate(plate_path, pixel_order_for(LIKELY_VIEW_FORMAT));
  SdlSession sdl;
  WindowPtr window(SDL_CreateWindow("", SDL_WINDOWPOS_UNDEFINED, SDL_WINDOWPOS_UNDEFINED, w, h, 0));
  if (!window) sdl_failure("cannot open a " + std::to_string(w) + "x" + std::to_string(h) + " display");
  SDL_Surface* screen = window_surface(window.get());
  // SIGTERM and SIGINT end a capture after the frame in hand; a stop while the plate decodes
  // ends it before its first frame.
  stop_after_frame();
  std::optional<DecodedPlate> decoded = plate.wait([] { return !stop_requested(); });
  if (!decoded) throw stopped_at(0, total);
  const std::optional<NormPoint> focus = decoded->focus;
  Scene scene(plate_surface(std::move(*decoded), LIKELY_VIEW_FORMAT), w, h, screen->format->format, focus);

  make_directory(out_dir);
  const auto checks = check_frames(total);
  const double frame_delta = 1.0 / CAPTURE_FPS;
  _dt = frame_delta;
  FrameWriter writer(out_dir, stop_requested, args.frames ? "frame" : "check frame");
  std::int64_t i = 0;
  for (; i < total && !stop_requested() && !writer.failure(); ++i) {
    scene.step(screen, static_cast<double>(i) * frame_delta);
    if (auto name = kept_frame_name(checks, args.frames, i)) writer.submit(std::move(*name), copy_frame(screen));
  }
  writer.finish();
  if (auto failure = writer.failure()) throw Failure(*failure);
  if (stop_requested()) throw stopped_at(i, total);
  return 0;
}

}  // namespace gladewend
