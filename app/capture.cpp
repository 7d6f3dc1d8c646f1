/*
 * Renders a run of frames at a fixed rate and saves some of them as PNG files. SDL and the window
 * come first, then a scene made for the size and pixel format of the window's surface, then the
 * directory. After that one loop steps the scene and saves the frames that check_frames names. A
 * directory or file that cannot be written ends the run with a Failure.
 */
#include "capture.h"

#include <SDL_image.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <system_error>

#include "check_frames.h"
#include "failure.h"
#include "frame_delta.h"
#include "scene.h"
#include "sdl_session.h"

namespace gladewend {

namespace fs = std::filesystem;

namespace {

void make_directory(const std::string& out_dir) {
  std::error_code ec;
  fs::create_directories(out_dir, ec);
  if (!ec && fs::is_directory(out_dir, ec)) return;
  // No error, yet no directory either: the message still needs a reason.
  if (!ec) ec = std::make_error_code(std::errc::not_a_directory);
  throw Failure("cannot create capture directory '" + out_dir + "': " + ec.message());
}

void save_frame(SDL_Surface* screen, const std::string& out_dir, const std::string& name) {
  const fs::path path = fs::path(out_dir) / name;
  if (IMG_SavePNG(screen, path.c_str()) != 0)
    throw Failure("cannot write check frame " + path.string() + ": " + IMG_GetError());
  std::printf("saved %s\n", name.c_str());
  std::fflush(stdout);
}

}  // namespace

int run_capture(const std::string& out_dir, double seconds, int w, int h) {
  // Must come before SdlSession, because SDL reads the variable when its video starts.
  setenv("SDL_VIDEODRIVER", "dummy", 0);  // an existing value, even an empty one, stays
  SdlSession sdl;
  WindowPtr window(SDL_CreateWindow("", SDL_WINDOWPOS_UNDEFINED, SDL_WINDOWPOS_UNDEFINED, w, h, 0));
  if (!window) sdl_failure("cannot open a " + std::to_string(w) + "x" + std::to_string(h) + " display");
  SDL_Surface* screen = window_surface(window.get());
  Scene scene(w, h, screen->format->format);

  make_directory(out_dir);
  const std::int64_t total = capture_frame_count(seconds);
  const auto shots = check_frames(total);
  const double frame_delta = 1.0 / CAPTURE_FPS;
  _dt = frame_delta;
  for (std::int64_t i = 0; i < total; ++i) {
    // Index times delta keeps rounding errors from adding up: frame 150 is at 2.5 s.
    scene.step(screen, static_cast<double>(i) * frame_delta);
    if (auto shot = shots.find(i); shot != shots.end()) save_frame(screen, out_dir, shot->second);
  }
  return 0;
}

}  // namespace gladewend
