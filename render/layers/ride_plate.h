#pragma once
// The plate layer: the painting cropped to cover the screen, zoomed by the ride cycle,
// rocked by the saddle, and washed by the sun veil at each cycle's end.
#include <SDL.h>

#include <cstdint>
#include <filesystem>
#include <memory>

#include "geometry.h"
#include "plate_load.h"
#include "scaler.h"
#include "sdl_handles.h"

namespace gladewend {

// One frame's view: the rectangle `rect` of `surface` is the w × h picture to copy to the screen.
struct ViewImage {
  SDL_Surface* surface;
  SDL_Rect rect;
};

// The plate, decoded once per run and converted to a view format. Its pixels are never written
// after loading, so every plate layer of the run may read the same ones.
using SharedPlate = std::shared_ptr<SDL_Surface>;

class RidePlate {
 public:
  SharedPlate img;  // the plate, opaque, in the pixel format the view is drawn in
  int pw, ph;      // plate pixels
  int w, h;        // screen pixels
  double s;        // screen pixels per plate pixel at zoom 1
  Crop crop;       // the rectangle of the plate shown by the most recent view
  SurfacePtr veil;  // w × h of the veil colour; never altered after construction

  // `screen_format` is the screen surface's pixel format, which the plate is converted to once.
  // Throws a Failure ("plate.png not found beside the program") when no plate is found beside it.
  RidePlate(int w, int h, Uint32 screen_format);
  // The same with the painting at `plate_path`, wherever it is.
  RidePlate(const std::filesystem::path& plate_path, int w, int h, Uint32 screen_format);
  // The same with a plate already loaded: shared as it is when it is in this screen's view format,
  // else converted once more from memory. The file is not read again.
  RidePlate(const SharedPlate& plate, int w, int h, Uint32 screen_format);

  Bob _bob(double t) const;
  // The view at zoom z for time t. Given `into` (a w × h surface in the plate's format, such as
  // the screen), the view is drawn there, scaled or copied, and washed toward the veil's colour
  // at `veil_opacity` (0 to 255) as its rows are written. Without it, a crop of the screen's size
  // is the plate itself, and a scaled view goes unwashed into a buffer the layer keeps.
  ViewImage _view(double z, double t, SDL_Surface* into = nullptr, int veil_opacity = 0);
  ScreenPoint to_screen(double nx, double ny) const;
  ScreenPoint focus() const;

  // Draws the frame for time t over the whole screen; returns the veil strength.
  double step(SDL_Surface* screen, double t);

 private:
  Fit fit_;
  SmoothScaler scaler_;
  SurfacePtr view_buf_;  // reused every scaled frame, so steady frames allocate nothing
  std::uint8_t veil_bytes_[4];  // the veil's colour as one pixel in the plate's format

  PixelRect crop_pixels() const;  // the crop, read in place in the plate
  bool same_format(const SDL_Surface* screen) const;
  void blend_veil(SDL_Surface* screen, int opacity);
};

// Where the colours of a 32-bit pixel in `format` (without alpha) lie, for the decoders.
PixelOrder pixel_order_for(Uint32 format);

// The format a plate is decoded in before any screen is known: the X desktop's usual one.
inline constexpr Uint32 LIKELY_VIEW_FORMAT = SDL_PIXELFORMAT_RGB888;

// A surface over decoded pixels, which it then owns; `format` is the one they were decoded for.
SharedPlate plate_surface(DecodedPlate plate, Uint32 format);

// Loads the plate at `path` decoded straight into `format` (a 32-bit format without alpha).
SharedPlate load_plate(const std::filesystem::path& path, Uint32 format);

// The plate beside the program (or the package's copy), loaded for screens of `screen_format`;
// stops the program when there is none.
SharedPlate load_plate_beside_program(Uint32 screen_format);

// The 32-bit format without alpha that the plate and the view use for a given screen format.
Uint32 view_format_for(Uint32 screen_format);

}  // namespace gladewend
