#pragma once
// The plate layer: the painting cropped to cover the screen, zoomed by the ride cycle,
// rocked by the saddle, and washed by the sun veil at each cycle's end.
#include <SDL.h>

#include <cstdint>
#include <optional>

#include "geometry.h"
#include "pixel_buffer.h"
#include "plate_convert.h"
#include "reduced_copies.h"
#include "scaler.h"
#include "sdl_handles.h"

namespace gladewend {

// One frame's view: the rectangle `rect` of `surface` is the w × h picture to copy to the screen.
struct ViewImage {
  SDL_Surface* surface;
  SDL_Rect rect;
};

class RidePlate {
 public:
  SharedPlate img;  // the plate, opaque, in the pixel format the view is drawn in
  int pw, ph;      // plate pixels
  int w, h;        // screen pixels
  double s;        // screen pixels per plate pixel at zoom 1
  Crop crop;       // the rectangle of the plate shown by the most recent view
  // Where a picture of the user's own leads (plate-normalised), found in it when it was loaded;
  // empty for the shipped painting, whose composition gives VP and the anchors of the view.
  std::optional<NormPoint> picture_focus;
  SurfacePtr veil;  // w × h of the veil color; never altered after construction

  // `screen_format` is the screen surface's pixel format, which the plate is converted to once.
  // Throws a Failure ("plate.png not found beside the program") when no plate is found beside it.
  RidePlate(int w, int h, Uint32 screen_format);
  // The same with a plate already loaded (plate_convert.h): shared as it is when it is in this
  // screen's view format, else converted once more from memory.
  RidePlate(const SharedPlate& plate, int w, int h, Uint32 screen_format,
            std::optional<NormPoint> picture_focus = std::nullopt);

  // Shows another picture from the next view on (the cut under the light): the crop starts
  // again from the whole plate and the cover scale follows its size. The veil stays.
  void show(const SharedPlate& plate, std::optional<NormPoint> picture_focus);

  Bob _bob(double t) const;
  // The view at zoom z for time t. Given `into` (a w × h surface in the plate's format, such as
  // the screen), the view is drawn there, scaled or copied, and washed toward the veil's color
  // at `veil_opacity` (0 to 255) as its rows are written. Without it, a crop of the screen's size
  // is the plate itself, and a scaled view goes unwashed into a buffer the layer keeps.
  ViewImage _view(double z, double t, SDL_Surface* into = nullptr, int veil_opacity = 0);
  ScreenPoint to_screen(double nx, double ny) const;
  // Where the picture leads, on the screen of the most recent view: VP for the shipped
  // painting, else the picture's own focus.
  ScreenPoint focus() const;

  // Draws the frame for time t over the whole screen; returns the veil strength.
  double step(SDL_Surface* screen, double t);

 private:
  friend struct RidePlateInstructionSet;  // lets bench/frame_hashes.cpp pin the scaler
  SmoothScaler scaler_;
  // Copies of the plate reduced by two, made when a small view first needs one: `copies_of_` is
  // the plate they were made of, held so that a new plate can never be taken for it.
  ReducedCopies copies_;
  SharedPlate copies_of_;
  SurfacePtr view_buf_;  // reused every scaled frame, so steady frames allocate nothing
  PixelBuffer veil_memory_;  // the veil's pixels, on large pages
  std::uint8_t veil_bytes_[4];  // the veil's color as one pixel in the plate's format

  Fit fit() const { return Fit{pw, ph, w, h, s}; }
  ReducedCopies::Source view_source();  // the crop, read in place in the plate or a reduced copy
  bool same_format(const SDL_Surface* screen) const;
  void blend_veil(SDL_Surface* screen, int opacity);
};

}  // namespace gladewend
