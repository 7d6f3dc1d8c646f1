#pragma once
// PNG files of 8-bit RGB pictures, through libpng.
#include <string>

#include "image.h"

namespace painter {

// Writes `pic` as an 8-bit RGB PNG without alpha and without time stamps, at a fixed
// compression level, so equal pictures give equal files. Returns an empty string on success,
// otherwise a one-line reason that names the path.
std::string write_png(const std::string& path, const Picture& pic);

// Reads a PNG of any color type and depth as 8-bit RGB, alpha dropped (plates to cut icons
// from, and the tests' read-back). On failure returns an empty picture and sets `error` to a
// one-line reason naming the path. `color_type` and `bit_depth` report the header as stored.
Picture read_png(const std::string& path, std::string& error, int* color_type = nullptr,
                 int* bit_depth = nullptr);

}  // namespace painter
