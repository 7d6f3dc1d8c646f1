/*
 * Presents a capture run by copying the kept frames out of the window's surface and passing them
 * to a FrameWriter. The constructor opens the window, begin makes the directory and the writer,
 * and each present counts one frame. From that count, the stop flag and the writer's failure,
 * screens tells the caller when to end. begin must come before present, which needs the writer,
 * and finish comes last.
 */
#include "capture_presenter.h"

#include <cstring>
#include <filesystem>
#include <system_error>
#include <utility>

#include "failure.h"
#include "kept_frames.h"
#include "pixel_layout.h"
#include "sdl_handles.h"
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
  // Palette pixels and those not 4 bytes wide are converted first, as the copy takes 4 bytes a
  // pixel; converted owns the new surface until the copy is done.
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
  // Goes row by row because pitch may exceed w * 4, while the copy has no padding.
  for (int y = 0; y < screen->h; ++y)
    std::memcpy(copy.px.data() + std::size_t(y) * screen->w * 4, src + std::ptrdiff_t{y} * screen->pitch,
                std::size_t(screen->w) * 4);
  return copy;
}

}  // namespace

// Each frame's time is its index times the delta, never a running sum.
FrameTime CapturePresenter::FixedClock::next() {
  const double delta = 1.0 / CAPTURE_FPS;
  return {static_cast<double>(frame_++) * delta, delta};
}

// sdl_ is declared before window_, so SDL is up before the window is made. args is kept by
// reference and must outlive the presenter.
CapturePresenter::CapturePresenter(const CaptureArgs& args, std::int64_t total)
    : args_(args),
      total_(total),
      window_(SDL_CreateWindow("", SDL_WINDOWPOS_UNDEFINED, SDL_WINDOWPOS_UNDEFINED, args.w, args.h, 0)) {
  if (!window_) sdl_failure("cannot open a " + std::to_string(args.w) + "x" + std::to_string(args.h) + " display");
  screen_ = window_surface(window_.get());
}

bool CapturePresenter::screens(std::vector<RideScreen>& list) {
  // Before begin there is no writer, so only a stop gives false, even for a total of 0.
  if (stop_requested() || (writer_ && (writer_->failure() || presented_ >= total_))) return false;
  list.assign(1, RideScreen{0, screen_});
  return true;
}

void CapturePresenter::begin() {
  make_directory(args_.out_dir);
  checks_ = check_frames(total_);
  writer_.emplace(args_.out_dir, stop_requested, args_.frames ? "frame" : "check frame");
}

bool CapturePresenter::present() {
  // Copied, since screens hands out the same surface for the next frame.
  if (auto name = kept_frame_name(checks_, args_.frames, presented_)) writer_->submit(std::move(*name), copy_frame(screen_));
  ++presented_;
  return true;
}

void CapturePresenter::finish() {
  // A run stopped before begin has no writer to wait for.
  if (!writer_) return;
  writer_->finish();
  if (auto failure = writer_->failure()) throw Failure(*failure);
}

}  // namespace gladewend
